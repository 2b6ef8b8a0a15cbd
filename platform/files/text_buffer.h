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

    // A settings file holds one short value; a larger file is refused before it is read.
    static constexpr qsizetype maxFileSize = 1024 * 1024;

    // Reads every byte of an existing regular file or character device, opened by its name
    // relative to the working directory; every line break becomes CR LF. Other processes may read
    // the file meanwhile but not write it. Nothing waits: any other kind of file, or one larger
    // than maxFileSize, is refused. Throws 'Cannot open file "<path>". <reason>'.
    void loadFromFile(const QString &name);

    // Replaces the file's content by exactly the text's bytes, nothing added. A regular file with
    // one name is replaced in one step (a crash midway leaves the old value), keeping its mode and,
    // where the writer may, its owner; anything else is written in place. Never creates a
    // directory. As root, follows no symbolic link another user made or could replace, and
    // writes no link to another user's file. Throws 'Cannot create file "<path>". <reason>'.
    void saveToFile(const QString &name) const;

private:
    QString m_text;
};

} // namespace platform
