#pragma once

#include <QLabel>

// The kit's text label (QKBuild::label makes them): a QLabel whose height for a width is
// measured once per text, font, format, margins and width in the whole run. A word-wrapped
// label lays its text out afresh each time a layout asks, and layouts ask several times per
// pass at a few widths; a screen rebuilt on every visit asks the same again. What it answers is
// always QLabel's own answer for what it shows now: any change of text or font is a new key.
// Main thread only, as widgets are.
class QKLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override;

    // The heights kept for the run at most; past it they are dropped whole and kept afresh.
    static constexpr int kKept = 4096;
};
