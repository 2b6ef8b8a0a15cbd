#pragma once
// The one text buffer through which settings files are read and written, standing in for a hidden
// memo control: a read loads a whole file into it, a write saves its whole text.
#include <QString>

namespace platform {

class TextBuffer {
public:
    explicit TextBuffer(QString text = {}) : m_text(std::move(text)) {}

    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // Reads every byte of an existing file; every line break becomes CR LF. Other processes may
    // read the file meanwhile but not write it. Throws 'Cannot open file "<path>". <reason>'.
    void loadFromFile(const QString &name);

    // Replaces the file's content by exactly the text's bytes, nothing added. The new content
    // replaces the old in one step, so a crash midway leaves the old value. Never creates a
    // directory. Throws 'Cannot create file "<path>". <reason>'.
    void saveToFile(const QString &name) const;

private:
    QString m_text;
};

} // namespace platform
