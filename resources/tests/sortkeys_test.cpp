// Sort keys: their plain text order is the order of the dates and numbers they stand for.
#include "resources/basWg.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace basWg;

namespace {

// The cell texts ordered by their keys, ascending, ties in their given order.
QStringList byKey(const QString& type, QStringList cells)
{
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const QString& a, const QString& b) { return SortKey(type, a) < SortKey(type, b); });
    return cells;
}

} // namespace

TEST(SortKeys, KeysOfDatesAndNumbers)
{
    const struct
    {
        const char *type, *text, *key;
    } cases[] = {
        {"DATE", "2012年01月16日", "20120116000000"},
        {"DATE", "2011年12月30日", "20111230000000"},
        {"date", "2012-1-6 8:05", "20120106080500"},
        {"DATE", "2012/02/30", ""},
        {"DATE", "明天", ""},
        {"DATE", "", ""},
        {"NUMBER", "12", "000000000000000000000000000012.000000000000000000000000000000"},
        {"NUMBER", "0", "000000000000000000000000000000.000000000000000000000000000000"},
        {"NUMBER", "-5", "&999999999999999999999999999994.999999999999999999999999999999"},
        {"NUMBER", "abc", ""},
        {"NUMBER", "", ""},
        {"STRING", "12", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SortKey(c.type, QString::fromUtf8(c.text)), QString::fromUtf8(c.key))
            << c.type << " " << c.text;
    bool keyed = true;
    SortKey("STRING", "x", &keyed);
    EXPECT_FALSE(keyed);
    SortKey("number", "x", &keyed);
    EXPECT_TRUE(keyed);
}

TEST(SortKeys, KeyOrderIsValueOrder)
{
    EXPECT_EQ(byKey("NUMBER", {"12", "7", "105"}), QStringList({"7", "12", "105"}));
    EXPECT_EQ(byKey("NUMBER", {"2", "-3", "-5", "0.5", "-0.25"}),
              QStringList({"-5", "-3", "-0.25", "0.5", "2"}));
    // Cells that do not read as numbers come first.
    EXPECT_EQ(byKey("NUMBER", {"3", "x", "1"}), QStringList({"x", "1", "3"}));
    EXPECT_EQ(byKey("DATE", {"2012年01月16日", "2011年12月30日", "2012年01月02日"}),
              QStringList({"2011年12月30日", "2012年01月02日", "2012年01月16日"}));
}

TEST(SortKeys, InvNumberInvertsDigitsAndMinus)
{
    EXPECT_EQ(InvNumber("0123456789"), "9876543210");
    EXPECT_EQ(InvNumber("-12.5a"), " 87.4a");
    EXPECT_EQ(InvNumber(""), "");
}
