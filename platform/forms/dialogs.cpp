#include "platform/forms/dialogs.h"

#include "platform/forms/script.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

namespace forms::dialogs {

QString QtFilter(const FileFilter& f)
{
    QStringList patterns = f.pattern.split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
        p = p.trimmed();
    const QString joined = patterns.join(' ');
    if (f.description.contains('(' + f.pattern + ')') || f.description.contains('(' + joined + ')'))
        return f.description;
    return f.description + " (" + joined + ")";
}

namespace {
// What the real dialog would accept of a typed or chosen name.
std::optional<QString> validate(const FileRequest& r, QString path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFileInfo fi(path);
    if (r.save && fi.suffix().isEmpty() && !r.defaultSuffix.isEmpty())
        fi.setFile(path = path + '.' + r.defaultSuffix);
    if (!fi.absoluteDir().exists())
        return std::nullopt;
    if (!r.save && r.mustExist && !fi.isFile())
        return std::nullopt;
    if (fi.isDir())
        return std::nullopt;
    return fi.absoluteFilePath();
}
} // namespace

std::optional<QString> File(const FileRequest& r)
{
    QStringList filters;
    for (const FileFilter& f : r.filters)
        filters << QtFilter(f);
    if (script::Scripted()) {
        script::Shown s;
        s.kind = "file";
        s.title = r.title;
        for (const FileFilter& f : r.filters)
            s.filters << f.description + '|' + f.pattern;
        s.folder = r.folder;
        s.defaultSuffix = r.defaultSuffix;
        s.save = r.save;
        s.mustExist = !r.save && r.mustExist;
        const auto a = script::Take(s);
        if (!a || a->action != script::Action::Choose)
            return std::nullopt;
        const auto ok = validate(r, a->text);
        if (!ok)
            script::Fail("file dialog refused " + a->text);
        return ok;
    }
    QFileDialog d(r.owner, r.title, r.folder);
    d.setNameFilters(filters);
    if (!filters.isEmpty())
        d.selectNameFilter(filters.first());
    d.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(r.save ? QFileDialog::AnyFile
                         : (r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setOption(QFileDialog::ReadOnly, false);
    if (!r.defaultSuffix.isEmpty())
        d.setDefaultSuffix(r.defaultSuffix);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return validate(r, d.selectedFiles().first());
}

std::optional<QString> Folder(QWidget* owner, const QString& title)
{
    if (script::Scripted()) {
        script::Shown s;
        s.kind = "folder";
        s.title = title;
        const auto a = script::Take(s);
        if (!a || a->action != script::Action::Choose)
            return std::nullopt;
        const QFileInfo fi(a->text);
        if (!fi.isDir()) {
            script::Fail("folder dialog refused " + a->text);
            return std::nullopt;
        }
        return fi.absoluteFilePath();
    }
    const QString dir = QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<QColor> Colour(QWidget* owner, const QColor& initial, QList<QColor>& customColours,
                             bool expanded)
{
    if (script::Scripted()) {
        script::Shown s;
        s.kind = "colour";
        s.colour = initial;
        s.customColours = customColours;
        s.expanded = expanded;
        const auto a = script::Take(s);
        if (!a || a->action != script::Action::Choose)
            return std::nullopt;
        return a->colour;
    }
    for (int i = 0; i < customColours.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, customColours[i]);
    QColorDialog d(initial, owner);
    const bool ok = d.exec() == QDialog::Accepted;
    for (int i = 0; i < customColours.size() && i < QColorDialog::customCount(); ++i)
        customColours[i] = QColorDialog::customColor(i);
    if (!ok)
        return std::nullopt;
    return d.selectedColor();
}

std::optional<QFont> Font(QWidget* owner, const QFont& initial, const QString& title)
{
    if (script::Scripted()) {
        script::Shown s;
        s.kind = "font";
        s.title = title;
        s.text = initial.family();
        const auto a = script::Take(s);
        if (!a || a->action != script::Action::Choose)
            return std::nullopt;
        return a->font;
    }
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, owner, title);
    if (!ok)
        return std::nullopt;
    return f;
}

} // namespace forms::dialogs
