#pragma once
// The values of the current measurement in pixels and in the user's unit,
// and the calibration of that unit.

#include "measure/geometry.h"
#include "measure/shape_kind.h"

// The owner of the record as the record sees it: the main dialog.
class MeasurementView {
public:
    // Shows every value of the record (the main dialog's UpdateData(FALSE)).
    virtual void refresh() = 0;
    // Shows "Please set over 0 value" and returns when the user has closed it.
    virtual void reportInvalidUnit() = 0;

protected:
    ~MeasurementView() = default;
};

class Measurement {
public:
    // `shape` is the live setting: update() reads it at every call.
    Measurement(const ShapeKind& shape, MeasurementView& view);

    // Keeps the values shown now, which cancel() brings back.
    void start(Point origin);
    void update(Point end, bool commitVertex);
    void convert();
    // The shape begun by the last start() is dropped: every value but the
    // unit is back as it was then, and shown.
    void cancel();

    void calibrateFromDx();
    void calibrateFromDy();
    void calibrateFromDist();
    // The owner has read the unit field into userUnit before calling this.
    void applyTypedUnit();

    // Shown in the main dialog in this order of exchange; the dialog
    // writes and reads them through its data exchange.
    int32_t pixelDx = 0;
    int32_t pixelDy = 0;
    double pixelDist = 0.0;
    double userDist = 0.0;
    double userDx = 0.0;
    double userDy = 0.0;
    double userUnit = 0.0;
    // The anchor of the shape in progress; never shown.
    double polylineBase = 0.0;
    Point origin;

private:
    void calibrate(double unit);

    struct Shown {
        int32_t pixelDx;
        int32_t pixelDy;
        double pixelDist;
        double userDist;
        double userDx;
        double userDy;
        double polylineBase;
        Point origin;
    } m_beforeStart{};

    const ShapeKind& m_shape;
    MeasurementView& m_view;
};
