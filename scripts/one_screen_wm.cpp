// Preloaded into the window manager of a display of several monitors (scripts/display.sh
// --monitors): it hides Xinerama from the window manager alone, which then takes the whole
// X screen for one monitor. Wine still reads the monitors from Xinerama itself.
//
// Wine marks a window that covers a monitor full-screen for the window manager, and openbox
// fits a full-screen window to one monitor (it does not offer _NET_WM_FULLSCREEN_MONITORS,
// by which a window spans several): an overlay over every monitor would shrink to one of
// them, and the pointer over the others would fall on the windows below.
//
// Built by display.sh with g++ -shared; needs no X headers.
extern "C" {

struct _XDisplay;
struct XineramaScreenInfo;

int XineramaQueryExtension(_XDisplay*, int*, int*)
{
    return 0;
}

int XineramaIsActive(_XDisplay*)
{
    return 0;
}

XineramaScreenInfo* XineramaQueryScreens(_XDisplay*, int* number)
{
    if (number)
        *number = 0;
    return nullptr;
}

}  // extern "C"
