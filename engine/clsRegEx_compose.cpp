// The automatic paper: per ticked type, the questions of the ticked chapters and abilities that
// were not used lately, a heading and the random draw; then the paper's pictures and text tidied.
#include "engine/clsRegEx_impl.h"
#include "engine/paper_text.h"
#include "engine/screen_hold.h"
#include "platform/ado/jet.h"
#include "platform/ado/sql.h"
#include "platform/forms/progressbar.h"
#include "platform/word/word.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <random>
#include <vector>

namespace {

// The draw takes counts as 16-bit numbers; a larger pool is cut to a uniform random part of it
// first, so every candidate keeps the same chance.
constexpr int kMaxPool = 32767;

void cutPool(QStringList& numbers, QStringList& abilities)
{
    static std::mt19937 g{std::random_device{}()};
    const int n = static_cast<int>(numbers.size());
    for (int i = 0; i < kMaxPool; ++i) {
        const int r = std::uniform_int_distribution<int>(i, n - 1)(g);
        numbers.swapItemsAt(i, r);
        abilities.swapItemsAt(i, r);
    }
    numbers.resize(kMaxPool);
    abilities.resize(kMaxPool);
}

} // namespace

void clsRegEx::TikuOut(StringTable& TIDstr, QStringList& EIDstr, const QStringList& ZIDstr, int16_t mData)
{
    // Each list carries one spare element at its end.
    const qsizetype types = TIDstr.size() - 1, chapters = EIDstr.size() - 1, abilities = ZIDstr.size() - 1;
    if (types <= 0 || chapters <= 0 || abilities <= 0) {
        msGBoxXP(QStringLiteral("请先在组卷向导中勾选题型、章节和能力，再组卷。"), 4, false, QString());
        return;
    }
    const auto endBar = [this] {
        if (VaBarObj_)
            VaBarObj_->Visible(false);
    };
    if (VaBarObj_)
        VaBarObj_->Visible(true);
    const qbpaper::ScreenHold hold(xsHiOK_ ? nullptr : GETWord());

    // One query for the whole wizard's choice, its rows sorted into type, chapter and ability
    // as the database compares text; each type then takes its rows chapter by chapter and
    // ability by ability, in the database's row order.
    const auto indexIn = [](const QStringList& list, qsizetype n, const QString& v) -> qsizetype {
        for (qsizetype i = 0; i < n; ++i)
            if (jet::CompareText(list[i], v) == 0)
                return i;
        return -1;
    };
    QStringList typeNames;
    for (qsizetype r = 0; r < types; ++r)
        typeNames << TIDstr[r].value(0);
    QStringList wantedTypes;
    for (const QString& t : typeNames)
        if (!t.trimmed().isEmpty() && indexIn(wantedTypes, wantedTypes.size(), t) < 0)
            wantedTypes << t;
    const auto inList = [](const QStringList& values, qsizetype n) {
        QStringList quoted;
        for (qsizetype i = 0; i < n; ++i)
            quoted << sql::text(values[i]);
        return QStringLiteral("(") + quoted.join(QChar(',')) + QStringLiteral(")");
    };
    std::vector<std::vector<QStringList>> buckets(size_t(wantedTypes.size()),
                                                  std::vector<QStringList>(size_t(chapters * abilities)));
    const QDate today = QDate::currentDate();
    if (!wantedTypes.isEmpty()) {
        strSQL_ = QStringLiteral("select 编号, mDATA, 题型, 章节, 能力 from 文件表 Where 题型 in ") +
                  inList(wantedTypes, wantedTypes.size()) + QStringLiteral(" and 章节 in ") +
                  inList(EIDstr, chapters) + QStringLiteral(" and 能力 in ") + inList(ZIDstr, abilities);
        const std::shared_ptr<ado::Recordset> rs = TkRecord();
        if (!rs) {
            endBar();
            msGBoxXP(QStringLiteral("组卷时读题库失败，试卷没有组完：") + lastDbError_, 4, false, QString());
            return;
        }
        // A bank holds few distinct names: each is looked up in its list once, and known again by
        // its bytes as the bank holds them, without making a string of it for every row.
        struct Lookup
        {
            const QStringList& list;
            qsizetype n;
            QHash<QString, qsizetype> memo;
            std::vector<std::pair<QByteArray, qsizetype>> seen;
            qsizetype operator()(const QString& v)
            {
                if (const auto it = memo.constFind(v); it != memo.constEnd())
                    return *it;
                qsizetype i = 0;
                while (i < n && jet::CompareText(list[i], v) != 0)
                    ++i;
                return *memo.insert(v, i < n ? i : -1);
            }
            qsizetype operator()(const ado::Field& f)
            {
                QByteArrayView raw;
                if (!f.Utf8(&raw))
                    return (*this)(f.Value().toString());
                for (const auto& [bytes, i] : seen)
                    if (bytes == raw)
                        return i;
                const qsizetype i = (*this)(raw.isEmpty() ? QStringLiteral("") : QString::fromUtf8(raw));
                if (seen.size() < 64)
                    seen.emplace_back(raw.toByteArray(), i);
                return i;
            }
        } typeOf{wantedTypes, wantedTypes.size(), {}, {}}, chapterOf{EIDstr, chapters, {}, {}},
            abilityOf{ZIDstr, abilities, {}, {}};
        for (; !rs->EOF(); rs->MoveNext()) {
            // A date that names no day counts as never used.
            const QDate used = qbpaper::dateOf(rs->Fields(1).Value());
            if (used.isValid() && used.daysTo(today) <= mData)
                continue;
            const qsizetype t = typeOf(rs->Fields(2)), j = chapterOf(rs->Fields(3)),
                            k = abilityOf(rs->Fields(4));
            if (t >= 0 && j >= 0 && k >= 0)
                buckets[size_t(t)][size_t(j * abilities + k)] << rs->Fields(0).Value().toString();
        }
        rs->Close();
    }

    // The draws' marks of use go to the bank together, not one write to disk per question.
    struct Batch
    {
        ado::Connection& c;
        bool on;
        ~Batch()
        {
            if (on)
                c.CommitTrans();
        }
    } const batch{conn(), conn().BeginTrans()};

    word::Document paper;
    QStringList skipped, unwanted;
    for (qsizetype r = 0; r < types; ++r) {
        const QStringList& row = TIDstr[r];
        const QString type = row.value(0);
        if (type.trimmed().isEmpty())
            continue;
        const double wantedValue = qbpaper::leadingNumber(row.value(1));
        const int wanted = static_cast<int>(std::clamp(wantedValue, 0.0, double(kMaxPool)));
        if (VaBarObj_)
            VaBarObj_->Max(wanted);

        QStringList numbers, found;
        const std::vector<QStringList>& mine =
            buckets[size_t(indexIn(wantedTypes, wantedTypes.size(), type))];
        for (qsizetype j = 0; j < chapters; ++j)
            for (qsizetype k = 0; k < abilities; ++k) {
                const QStringList& ids = mine[size_t(j * abilities + k)];
                numbers << ids;
                for (qsizetype n = ids.size(); n > 0; --n)
                    found << ZIDstr[k];
            }

        const int count = static_cast<int>(std::min<qsizetype>(numbers.size(), kMaxPool));
        const int take = std::min(wanted, count);
        if (take <= 0) {
            (wanted <= 0 ? unwanted : skipped) << type;
            continue;
        }
        if (numbers.size() > kMaxPool)
            cutPool(numbers, found);
        numbers << QString();
        found << QString();

        if (!xsHiOK_) {
            paper = activatePaper(QString());
            if (paper.IsNull()) {
                endBar();
                return;
            }
            hold.again();
            const double points = qbpaper::leadingNumber(row.value(2));
            WordTest(QString(),
                     QStringLiteral("%1，%2个小题，每小题%3分，共计%4分。")
                         .arg(type, QString::number(take), qbpaper::decimal(points),
                              qbpaper::decimal(points * take)),
                     true, 0);
        }
        Gen_Paper(static_cast<int16_t>(take), numbers, static_cast<int16_t>(count), found, ZIDstr);
    }
    endBar();
    TIDstr.clear();
    EIDstr.clear();

    QStringList notes;
    if (!skipped.isEmpty())
        notes << QStringLiteral("以下题型在所选章节和能力中没有可用的题目（或最近 %1 天内用过），没有写入：")
                         .arg(mData) +
                     skipped.join(QStringLiteral("、"));
    if (!unwanted.isEmpty())
        notes << QStringLiteral("以下题型的题数不是正数，没有写入：") + unwanted.join(QStringLiteral("、"));
    if (!notes.isEmpty())
        msGBoxXP(notes.join(QStringLiteral("\n")), 4, false, QString());
    // The tidying belongs to the paper just written, never to another document.
    if (paper.IsNull())
        return;
    paper.Activate();
    word::Application* app = GETWord();
    if (!app)
        return;
    picShape(&paper, false);
    word::Selection s = app->Selection();
    DFind(&s, false);
}
