// The screens' text inputs in a real window: on the desktop layout they type at once and the
// caller's own key handler sees every key; one line types plain text, several lines wrap;
// read-only and disabled fields cannot be edited. In the television layout typing waits until
// select or enter opens the field, and escape closes it again.
#include "shared_ui_fixture.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TvGatedTextFieldUi : public tavoro::testing::SharedUiTest {
protected:
    void focusOn(const char *name)
    {
        QQuickItem *item = harness.find(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name << harness.errors().toStdString();
        item->forceActiveFocus();
        harness.settle();
        ASSERT_TRUE(item->hasActiveFocus()) << name;
    }
    // lower-case letters and spaces, one key each
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            harness.sendKey(*c == ' ' ? Qt::Key_Space : Qt::Key_A + (*c - 'a'));
    }
    QString textOf(const char *name) const { return harness.read(QString::fromLatin1(name), "text").toString(); }

    static constexpr const char *fields = R"(
import QtQuick
import QtQuick.Controls
import TavoroTV.Shared
Column {
    property var log: []
    property bool tv: false
    TvGatedTextFormField {
        objectName: "form"
        tvLayout: tv
        validate: function(t) { return t.length < 3 ? "too short" : "" }
        onFieldSubmitted: function(t) { log = log.concat(["submitted " + t]) }
        Keys.onPressed: function(event) { log = log.concat(["key " + event.key]) }
    }
    TvGatedTextFormField { objectName: "disabledForm"; enabled: false; text: "kept" }
    TvGatedTextFormField { objectName: "secret"; obscureText: true }
    TvGatedTextField { id: line; objectName: "line"; tvLayout: tv }
    TvGatedTextField { id: area; objectName: "area"; maxLines: 4; minLines: 2; maximumLength: 10 }
    TvGatedTextField { objectName: "readOnlyLine"; readOnly: true; text: "fixed" }
    Button { objectName: "after"; text: "after" }
    function lineHints() { return line.input.inputMethodHints }
    function areaHints() { return area.input.inputMethodHints }
}
)";
};

TEST_F(TvGatedTextFieldUi, OnTheDesktopAFieldTypesAtOnceAndTheCallersHandlerSeesEveryKey)
{
    load(fields);
    focusOn("form");
    type("ab");
    EXPECT_EQ(textOf("form"), "ab");
    QVariant error;
    QMetaObject::invokeMethod(harness.find(QStringLiteral("form")), "validateText", Q_RETURN_ARG(QVariant, error));
    EXPECT_EQ(error.toString(), "too short");
    harness.sendKey(Qt::Key_Left);
    harness.sendKey(Qt::Key_Return);
    EXPECT_EQ(log(), (QStringList{QStringLiteral("key %1").arg(Qt::Key_A), QStringLiteral("key %1").arg(Qt::Key_B),
                                  QStringLiteral("key %1").arg(Qt::Key_Left), QStringLiteral("key %1").arg(Qt::Key_Return),
                                  QStringLiteral("submitted ab")}));

    focusOn("line");
    type("xy");
    EXPECT_EQ(textOf("line"), "xy");
    harness.sendKey(Qt::Key_Return); // no submit handler: nothing else happens
    EXPECT_EQ(textOf("line"), "xy");
}

TEST_F(TvGatedTextFieldUi, OneLineTypesPlainTextSeveralLinesWrapWithinTheirLength)
{
    load(fields);
    QVariant hints;
    QMetaObject::invokeMethod(harness.root(), "lineHints", Q_RETURN_ARG(QVariant, hints));
    EXPECT_FALSE(hints.toInt() & Qt::ImhMultiLine);
    QMetaObject::invokeMethod(harness.root(), "areaHints", Q_RETURN_ARG(QVariant, hints));
    EXPECT_TRUE(hints.toInt() & Qt::ImhMultiLine);
    focusOn("area");
    type("one");
    harness.sendKey(Qt::Key_Return);
    type("two and more");
    EXPECT_EQ(textOf("area"), "one\ntwo an"); // cut at ten characters
}

TEST_F(TvGatedTextFieldUi, AnEmojiAcrossTheLengthLimitGoesWholeNeverHalf)
{
    load(fields);
    QQuickItem *area = harness.find(QStringLiteral("area"));
    ASSERT_NE(area, nullptr);
    // nine letters and a two-unit emoji: the tenth unit would be half of it
    area->setProperty("text", QStringLiteral("abcdefghi") + QString::fromUtf8("\xF0\x9F\x93\xBA"));
    harness.settle();
    EXPECT_EQ(textOf("area"), QStringLiteral("abcdefghi"));
}

TEST_F(TvGatedTextFieldUi, ReadOnlyAndDisabledFieldsKeepTheirText)
{
    load(fields);
    EXPECT_EQ(harness.read(QStringLiteral("secret"), "echoMode").toInt(), 2); // TextInput.Password
    focusOn("readOnlyLine");
    type("zz");
    EXPECT_EQ(textOf("readOnlyLine"), "fixed");
    harness.click(harness.find(QStringLiteral("disabledForm")));
    type("zz");
    EXPECT_EQ(textOf("disabledForm"), "kept");
}

TEST_F(TvGatedTextFieldUi, InTheTelevisionLayoutTypingWaitsUntilTheFieldIsOpened)
{
    load(fields);
    harness.root()->setProperty("tv", true);
    focusOn("form");
    type("ab");
    EXPECT_EQ(textOf("form"), "");
    harness.sendKey(Qt::Key_Return); // opens it, and submits nothing
    type("ab");
    EXPECT_EQ(textOf("form"), "ab");
    EXPECT_FALSE(log().contains(QStringLiteral("submitted ab")));
    harness.sendKey(Qt::Key_Escape); // closes it
    type("c");
    EXPECT_EQ(textOf("form"), "ab");
    // closed, the arrows move focus on instead of the cursor
    focusOn("line");
    harness.sendKey(Qt::Key_Down);
    EXPECT_FALSE(harness.find(QStringLiteral("line"))->hasActiveFocus());
}

} // namespace
