#include "gui/mainwindow/WheelRule.h"

#include <cstdlib>

namespace {

constexpr int kWheelStep = 30;

} // namespace

TWheelScroll WheelScroll(QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    const bool sidewaysMotion = std::abs(angleDelta.x()) > std::abs(angleDelta.y());
    const bool sideways = sidewaysMotion || modifiers.testFlag(Qt::ShiftModifier);
    const int delta = sidewaysMotion ? angleDelta.x() : angleDelta.y();
    return {sideways ? Qt::Horizontal : Qt::Vertical, delta > 0 ? -kWheelStep : kWheelStep};
}
