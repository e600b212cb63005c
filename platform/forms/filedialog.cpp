#include "platform/forms/filedialog.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

namespace forms::dialogs {

namespace {

QLocale chinese()
{
    return QLocale(QLocale::Chinese, QLocale::China);
}

// Sizes, types, dates and headers of the detail view in Chinese, whatever the locale and
// translations of the machine say.
class ChineseColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo fi = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1:
            return fi.isDir() ? QString() : size(fi.size());
        case 2:
            if (fi.isDir())
                return QStringLiteral("文件夹");
            return fi.suffix().isEmpty() ? QStringLiteral("文件")
                                         : fi.suffix().toUpper() + QStringLiteral(" 文件");
        case 3:
            return chinese().toString(fi.lastModified(), QStringLiteral("yyyy/M/d H:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char* const names[] = {"名称", "大小", "类型", "修改日期"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(names[section]);
        return QIdentityProxyModel::headerData(section, o, role);
    }

    // As the system's own dialogs count: whole kilobytes, at least 1 KB for a file with bytes.
    static QString size(qint64 bytes)
    {
        if (bytes <= 0)
            return QStringLiteral("0 字节");
        const qint64 kb = (bytes + 1023) / 1024;
        return chinese().toString(kb) + QStringLiteral(" KB");
    }
};

void fitColumns(QFileDialog& d)
{
    for (QTreeView* view : d.findChildren<QTreeView*>()) {
        QHeaderView* h = view->header();
        if (h->count() < 4)
            continue;
        h->setStretchLastSection(false);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int i = 1; i < h->count(); ++i)
            h->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    }
}

struct Folders
{
    QHash<QString, QString> byDialog;
};
Folders& folders()
{
    static Folders f;
    return f;
}
QString key(const QString& kind, const QString& title)
{
    return kind + '|' + title;
}

} // namespace

QString ShownFilter(const QString& qtFilter)
{
    static const QString english = QStringLiteral("Me File(*.");
    if (!qtFilter.startsWith(english))
        return qtFilter;
    const QString rest = qtFilter.mid(english.size() - 2); // "*.QBD)"
    const QString ext = rest.mid(2, rest.indexOf(')') - 2);
    return ext + QStringLiteral(" 文件(") + rest;
}

void MakeChinese(QFileDialog& d)
{
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setLocale(chinese());
    d.setViewMode(QFileDialog::Detail);
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("文件名(&N)："));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    d.setLabelText(QFileDialog::Accept, d.acceptMode() == QFileDialog::AcceptSave
                                            ? QStringLiteral("保存(&S)")
                                            : QStringLiteral("打开(&O)"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    d.setProxyModel(new ChineseColumns(&d));
    fitColumns(d);
    QStringList shown;
    for (const QString& f : d.nameFilters())
        shown << ShownFilter(f);
    if (shown != d.nameFilters()) {
        d.setNameFilters(shown);
        d.selectNameFilter(shown.value(0));
    }
}

QString StartFolder(const QString& kind, const QString& title, const QString& fallback)
{
    const QString last = folders().byDialog.value(key(kind, title));
    return !last.isEmpty() && QDir(last).exists() ? last : fallback;
}

void RememberFolder(const QString& kind, const QString& title, const QString& folder)
{
    folders().byDialog.insert(key(kind, title), QDir(folder).absolutePath());
}

void ForgetFolders()
{
    folders().byDialog.clear();
}

} // namespace forms::dialogs
