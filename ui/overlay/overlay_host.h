#pragma once
// What the overlay of measurement mode needs of the window that opens it:
// the main dialog implements it, and the overlay knows it by nothing else.

#include <string_view>

#include "measure/geometry.h"
#include "measure/measurement.h"
#include "settings/settings.h"

class OverlayHost {
public:
    // Read as they are now: the pen when the overlay opens, the shape at
    // every mouse event, the zoom settings whenever a zoom window opens.
    virtual const Settings& GetSettings() const = 0;
    // The record the shapes are measured into.
    virtual Measurement& GetMeasurement() = 0;
    // The overlay is about to destroy its window: the host takes back what
    // it put on the overlay, for the overlay's children go with it.
    virtual void OnOverlayClosing() = 0;
    // The user closed the zoom window: zooming goes off.
    virtual void OnZoomClosedByUser() = 0;
    // Where the zoom window's top-left corner was when it went; the next one
    // opens there.
    virtual void StoreZoomPlace(Point topLeft) = 0;
    // Puts `text` on the clipboard as the program's copies go there; the user
    // hears when it could not be put there.
    virtual void CopyText(std::u16string_view text) = 0;

protected:
    ~OverlayHost() = default;
};
