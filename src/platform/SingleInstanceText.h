#pragma once

#include <QString>

// The words of a launch that could not reach the running instance, shown in an alert before
// the launch exits.
namespace SingleInstanceText {

QString alertTitle();
// The instance holds its place but answered nobody in time.
QString notAnswering();

} // namespace SingleInstanceText
