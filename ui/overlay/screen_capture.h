#pragma once
// The frozen picture of measurement mode: the covered area of the screen, copied
// once as the overlay opens into a bitmap whose pixels lie in this process's
// memory (a DIB section). It stays selected in a device context of its own, from
// which the overlay and the zoom window paint, and the edge search reads its
// pixels where they lie: there is one copy of the screen.
//
// Its coordinates are the overlay's client coordinates: (0, 0) is the covered
// area's top-left corner on the screen.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "framework/gdi.h"
#include "measure/edges.h"
#include "measure/monitor_layout.h"

class CScreenCapture {
public:
    // The edge settings the overlay opened with.
    CScreenCapture(int32_t edgeTolerance, int32_t snapRadius);

    // Copies the screen under the client area of `window`, which lies over
    // `covered`, black where no monitor shows. False when there is no picture.
    bool Capture(HWND window, const CoveredArea& covered);

    // The memory device context with the capture selected, for copies from it;
    // null without a picture.
    HDC GetSafeHdc() const { return m_pCaptureDC ? m_pCaptureDC->GetSafeHdc() : nullptr; }
    // Copies `area` of the picture to the same place in `dc`.
    void Paint(HDC dc, const RECT& area) const;

    // The edges of the picture, for the tracker's spacing tool; none without a
    // picture. The reference stays valid while the capture lives.
    const PictureEdges& Edges() const { return m_edges; }
    // `point` moved to the nearest edges of the picture.
    Point Snap(Point point) const { return m_edges.snap(point); }

private:
    const int32_t m_edgeTolerance;
    const int32_t m_snapRadius;
    std::unique_ptr<CBitmap> m_pCapture;
    // The capture selected for the overlay's life.
    std::unique_ptr<CBitmapDC> m_pCaptureDC;
    // Views the capture's pixels.
    PictureEdges m_edges;
};
