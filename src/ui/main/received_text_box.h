#pragma once
// The Receive(Hex) box. Frames are appended back to back; the text is kept in
// short paragraphs so an append lays out one paragraph only, and only the most
// recent history is kept, so a day of traffic costs the same per frame as the first.

#include "ui/common/safe_text_edit.h"

namespace ridadu {

class ReceivedTextBox : public SafeTextEdit {
    Q_OBJECT
public:
    static constexpr int ParagraphChars = 120; // a few frames: re-laying out one stays cheap
    static constexpr int HistoryParagraphs = 4000;
    static constexpr int TrimParagraphs = 500;

    explicit ReceivedTextBox(QWidget *parent = nullptr);

    // Appends at the end, then selects the whole text.
    void appendFrameText(const QString &text);
};

} // namespace ridadu
