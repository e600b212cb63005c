#include "platform/forms/dialogs.h"

#include "platform/forms/filedialog.h"
#include "platform/forms/form.h"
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
    const QString kind = r.save ? QStringLiteral("save") : QStringLiteral("open");
    const QString start = StartFolder(kind, r.title, r.folder);
    auto remember = [&](const std::optional<QString>& chosen) {
        if (chosen)
            RememberFolder(kind, r.title, QFileInfo(*chosen).absolutePath());
        return chosen;
    };
    if (script::Scripted()) {
        script::Shown s;
        s.kind = "file";
        s.title = r.title;
        for (const FileFilter& f : r.filters)
            s.filters << f.description + '|' + f.pattern;
        s.folder = start;
        s.defaultSuffix = r.defaultSuffix;
        s.save = r.save;
        s.mustExist = !r.save && r.mustExist;
        const auto a = script::Take(s);
        if (!a || a->action != script::Action::Choose)
            return std::nullopt;
        const auto ok = validate(r, a->text);
        if (!ok)
            script::Fail("file dialog refused " + a->text);
        return remember(ok);
    }
    const FocusReturn back;
    // Qt's dialog would otherwise open where any dialog was last used.
    QFileDialog d(r.owner, r.title, start.isEmpty() ? QDir::currentPath() : start);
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
    MakeChinese(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return remember(validate(r, d.selectedFiles().first()));
}

std::optional<QString> Folder(QWidget* owner, const QString& title)
{
    const QString kind = QStringLiteral("folder");
    const QString start = StartFolder(kind, title, QString());
    if (script::Scripted()) {
        script::Shown s;
        s.kind = "folder";
        s.title = title;
        s.folder = start;
        const auto a = script::Take(s);
        if (!a || a->action != script::Action::Choose)
            return std::nullopt;
        const QFileInfo fi(a->text);
        if (!fi.isDir()) {
            script::Fail("folder dialog refused " + a->text);
            return std::nullopt;
        }
        RememberFolder(kind, title, fi.absoluteFilePath());
        return fi.absoluteFilePath();
    }
    const FocusReturn back;
    QFileDialog d(owner, title, start.isEmpty() ? QDir::currentPath() : start);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    MakeChinese(d);
    d.setLabelText(QFileDialog::Accept, QStringLiteral("选择文件夹"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    const QString dir = d.selectedFiles().first();
    RememberFolder(kind, title, dir);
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
    const FocusReturn back;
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
    const FocusReturn back;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, owner, title);
    if (!ok)
        return std::nullopt;
    return f;
}

} // namespace forms::dialogs
