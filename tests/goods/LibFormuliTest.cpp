/*
 * Checks the formula language that computes cells from other cells of a row. The pieces are tested
 * first: cutting a text into statements, splitting a statement at ":=", putting cell values in
 * place of captions, and evaluating the arithmetic. ApplyFormulasToRow is then run over TTestRow,
 * which records its writes so that a test sees both the values and where a run stopped. Trouble
 * takes two forms: an expression that yields no number gives empty text, while a group that is not
 * a number throws TFormulaError.
 */
#include "goods/LibFormuli.h"

#include <QHash>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(LibFormuli, EvaluatesExpressionsByItsOwnPrecedence)
{
    // Products are taken before quotients: 8/2*2 is 8/4, and 1/3*3 is 1/9, or 0,11. Intermediate
    // products keep four decimals: 0,0097*0,5 is 0,00485, which goes to the even 0,0048 and gives
    // 48,00, while 0,00495 goes to 0,0050 and gives 50,00. The final rounding to two decimals
    // takes halves away from zero. An empty result covers division by zero, a missing operand, an
    // unresolved reference, a second decimal separator and a value beyond the amount range.
    const struct
    {
        const char *expression;
        const char *result;
    } cases[] = {
        { "8/2*2", "2,00" }, // every "*" before every "/"
        { "1/3*3", "0,11" },
        { "2+3*4", "14,00" },
        { "8/2/2", "2,00" },
        { "10-2-3", "5,00" },
        { "2-7+3", "-2,00" },
        { "1/3", "0,33" },
        { "10/4", "2,50" },
        { "-5", "-5,00" },
        { " 1 2 \r\n+ 3", "15,00" },
        { "(2+3)*(1+1)", "10,00" }, // sibling groups, the last one first
        { "(5)", "5,00" },
        { "((2+3)*4)", "0,14" }, // the inner ")" reads as a separator
        { "1.5*2", "3,00" },
        { "1,5*2", "3,00" },
        { "2,125", "2,13" },
        { "-2,125", "-2,13" },
        { "1,005", "1,01" },
        { "0,0097*0,5*10000", "48,00" }, // each product to the nearest ten-thousandth, halves to even
        { "0,0099*0,5*10000", "50,00" },
        { "(1/3)*3", "0,99" }, // a group rounds to two decimals
        { "/5", "0,00" },
        { "5/0", "" },
        { "10*(2-5)", "" }, // a sign never belongs to an operand of "*"
        { "<A>+1", "" },
        { "5+", "" },
        { "+5", "" },
        { "1,2,3+1", "" },
        { "999999999999999*10", "" },
        { "", "" },
        { "abc", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(EvalExpression(QString::fromUtf8(c.expression), u','), QString::fromUtf8(c.result)) << c.expression;
    // The separator argument decides only how the result is written; both "," and "." are read in
    // the input.
    EXPECT_EQ(EvalExpression("1,5*2+0.25", u'.'), "3.25");
}

TEST(LibFormuli, GroupThatIsNotANumberThrows)
{
    // The difference from an empty result matters to ApplyFormulasToRow: empty text is still
    // written to the target, but a throw ends the run.
    for (const char *expression : { "(abc)+1", "2*()", ")(", "(1+)" })
        EXPECT_THROW(EvalExpression(expression, u','), TFormulaError) << expression;
}

TEST(LibFormuli, SplitsFormulasIntoStatements)
{
    // Blanks and line breaks around a statement are dropped, and the last one needs no semicolon
    // because others come before it.
    const QString formulas = "<Сумма> := <Цена> * 2;\r\n\r\n  <Итого>:=1  ;<Скидка>:=3";
    int index = 0;
    EXPECT_EQ(NextFormula(formulas, index), "<Сумма> := <Цена> * 2");
    EXPECT_EQ(NextFormula(formulas, index), "<Итого>:=1");
    EXPECT_EQ(NextFormula(formulas, index), "<Скидка>:=3");
    EXPECT_EQ(NextFormula(formulas, index), "");
    // The index moves on with each call, even the one that found nothing: three statements and one
    // empty answer make 4.
    EXPECT_EQ(index, 4);

    // A text without a semicolon holds no statement at all, so a lone formula must end with one.
    int none = 0;
    EXPECT_EQ(NextFormula("<Сумма>:=1", none), "");

    QString target;
    QString expression;
    // The split is at the first ":=". The target loses its brackets and blanks, while the
    // expression keeps its leading blank and the second ":=".
    EXPECT_TRUE(SplitFormula("< Сумма > := <Цена>:=2", target, expression));
    EXPECT_EQ(target, "Сумма");
    EXPECT_EQ(expression, " <Цена>:=2");
    EXPECT_FALSE(SplitFormula("<Сумма> = 1", target, expression));
    // A failed split clears the target, so the name from the call before cannot be mistaken for a
    // result.
    EXPECT_TRUE(target.isEmpty());
}

TEST(LibFormuli, SmallHelpers)
{
    // One call replaces just the first reference, and the caption must match in letter case.
    QString expression = "<Цена>+<Цена>";
    EXPECT_TRUE(SubstituteField(expression, "Цена", "12,5"));
    EXPECT_EQ(expression, "12,5+<Цена>");
    EXPECT_FALSE(SubstituteField(expression, "цена", "1"));

    // Scaled values count ten-thousandths: 55000 is 5,5 and -3330 is -0,333.
    EXPECT_EQ(FormatFixedDecimals(2, TCurrency::FromScaled(50000), u','), "5,00");
    EXPECT_EQ(FormatFixedDecimals(2, TCurrency::FromScaled(55000), u','), "5,50");
    EXPECT_EQ(FormatFixedDecimals(2, TCurrency::FromScaled(-3330), u','), "-0,33");

    QString text = "**a*b**";
    EXPECT_TRUE(TrimChar(u'*', text));
    EXPECT_EQ(text, "a*b");
    text.clear();
    EXPECT_FALSE(TrimChar(u'*', text));
}

namespace {

// A row of captioned text cells, recording what the formulas write.
class TTestRow : public TFormulaRow
{
public:
    // Holds the order of the columns, which a QHash does not keep.
    QStringList Order;
    QHash<QString, QString> Values;
    // Captions in the order they were written, which shows how far a run got.
    QStringList Written;
    // Makes Columns throw, to imitate a row that cannot be read.
    bool ColumnWithoutField = false;

    TTestRow(std::initializer_list<std::pair<const char *, const char *>> cells)
    {
        for (const auto &[caption, value] : cells) {
            Order << QString::fromUtf8(caption);
            Values[Order.last()] = QString::fromUtf8(value);
        }
    }

    QList<TFormulaColumn> Columns() override
    {
        if (ColumnWithoutField)
            throw std::runtime_error("column without a field");
        // Built from the current values at each call, so a later statement can see an earlier
        // write.
        QList<TFormulaColumn> columns;
        for (const QString &caption : Order)
            columns << TFormulaColumn { caption, Values[caption] };
        return columns;
    }

    void SetValue(const QString &caption, const QString &value) override
    {
        if (!Values.contains(caption))
            throw std::runtime_error("no such column");
        Values[caption] = value;
        Written << caption;
    }
};

} // namespace

TEST(LibFormuli, AppliesStatementsToARowInOrder)
{
    // 12,5*2 puts 25,00 into the third column, and 25,00+1 puts 26,00 into the fourth. The second
    // target has no brackets and is still found.
    TTestRow row { { "Цена", "12,5" }, { "Кол", "2" }, { "Сумма", "" }, { "Итого", "x" } };
    // The second statement sees what the first one wrote.
    EXPECT_EQ(ApplyFormulasToRow("<Сумма> := <Цена> * <Кол>;\r\n Итого:=<Сумма>+1;", row, u','), 2);
    EXPECT_EQ(row.Values["Сумма"], "25,00");
    EXPECT_EQ(row.Values["Итого"], "26,00");

    // The statement counts as applied although its result is empty, because that empty text
    // replaced the old value.
    EXPECT_EQ(ApplyFormulasToRow("<Итого>:=<Цена>+<Цена>;", row, u','), 1);
    EXPECT_EQ(row.Values["Итого"], ""); // the second reference is left as letters

    // The cell text is read only up to the null character, so "7", null, "99" counts as 7.
    row.Values["Цена"] = QString("7") + QChar(0) + "99";
    ApplyFormulasToRow("<Итого>:=<Цена>;", row, u',');
    EXPECT_EQ(row.Values["Итого"], "7,00");
}

TEST(LibFormuli, StatementsStopAtAnEmptyOneOrAnError)
{
    // A statement without ":=" or with an empty target is passed over and the run goes on. An
    // empty statement, an unknown target or a bad group ends the run, keeps what was already
    // written and lets no exception out.
    const struct
    {
        const char *name;
        const char *formulas;
        QStringList written;
    } cases[] = {
        { "no semicolon at all", "<Сумма>:=5", {} },
        { "empty statement", "<Сумма>:=1;;<Итого>:=2;", { "Сумма" } },
        { "without := is skipped", "<Сумма>5;<Итого>:=2;", { "Итого" } },
        { "empty target is skipped", "<>:=5;<Итого>:=2;", { "Итого" } },
        { "unknown target", "<Сумма>:=1;<Нет>:=1;<Итого>:=2;", { "Сумма" } },
        { "group not a number", "<Сумма>:=1;<Итого>:=(a);<Итого>:=2;", { "Сумма" } },
    };
    for (const auto &c : cases) {
        TTestRow row { { "Сумма", "" }, { "Итого", "" } };
        ApplyFormulasToRow(QString::fromUtf8(c.formulas), row, u',');
        EXPECT_EQ(row.Written, c.written) << c.name;
    }

    TTestRow row { { "Сумма", "" } };
    // An exception from Columns ends the run with a count of 0 and does not reach the caller.
    row.ColumnWithoutField = true;
    EXPECT_EQ(ApplyFormulasToRow("<Сумма>:=1;", row, u','), 0);
}

TEST(LibFormuli, MarkBecomesPlusUnlessEmptyPlusOrInteger)
{
    // The integer must fill the whole text, so a blank on either side turns it into "+".
    // 99999999999 does too, since it does not fit a 32-bit int.
    const struct
    {
        const char *mark;
        const char *normalized;
    } cases[] = {
        { "", "" },     { "+", "+" },  { "7", "7" },  { "0", "0" }, { "-3", "-3" }, { "abc", "+" },
        { "1,5", "+" }, { " 7", "+" }, { "7 ", "+" }, { "-", "+" }, { "++", "+" },  { "99999999999", "+" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizedMark(QString::fromUtf8(c.mark)), QString::fromUtf8(c.normalized)) << c.mark;
}
