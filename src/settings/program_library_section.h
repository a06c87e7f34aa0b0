#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orv {

class ProgramLibraryController;
class SettingsPageState;
struct ProgramEntry;
class Timestamp;

// The content of the card "节目库": the count of programs with the "新建节目" button and one
// tile per program (the current one marked "当前", the others with "加载"), each with rename
// and delete. It follows the library's list and current id.
class ProgramLibrarySection : public QWidget
{
    Q_OBJECT
public:
    ProgramLibrarySection(SettingsPageState &state, QWidget *parent = nullptr);

    // Local time as 2026-03-01 09:05.
    static QString formatDateTime(const Timestamp &time);
    // "<pages> 页 · <time>".
    static QString subtitleOf(const ProgramEntry &entry);

    // The tile of a program, or null.
    QWidget *tileOf(const QString &id) const;

private:
    void rebuild();
    QWidget *makeTile(const ProgramEntry &entry, bool current);

    SettingsPageState &m_state;
    ProgramLibraryController *m_library = nullptr;
    QLabel *m_count = nullptr;
    QVBoxLayout *m_tiles = nullptr;
};

} // namespace orv
