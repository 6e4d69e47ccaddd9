// The .ui reader: what a skin writes becomes widgets, layouts and properties;
// what it cannot take is told of, and a broken document leaves nothing.

#include "uikit/ui_reader.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// Wraps a fragment in an XML declaration and a version 4.0 ui element, then reads it with /skins
// as the base directory, which is what picture paths are resolved against.
Result<QWidget*> Read(const char* body, QWidget* parent, QStringList& warnings,
                      const UiReadHooks& hooks = {}) {
    const QByteArray document =
        QByteArray("<?xml version=\"1.0\"?><ui version=\"4.0\">") + body + "</ui>";
    return ReadUi(document, parent, QDir(QStringLiteral("/skins")), hooks, warnings);
}

TEST(UiReader, BuildsWidgetsLayoutsAndPropertiesAsWritten) {
    QWidget parent;
    QStringList warnings;
    QStringList pictures;
    // The second hook gets each widget given a picture and the resolved path, recorded here as
    // "name=path" to compare later.
    const UiReadHooks hooks{nullptr, [&](QWidget* widget, const QString& path) {
                                pictures << widget->objectName() + u'=' + path;
                            }};
    // Document touching geometry, dynamic properties, nested and grid layouts, a stacked widget,
    // combo items, a spacer, an icon, a colour and tab stops, all of which must be read without a
    // warning.
    auto root = Read(R"(
      <class>Demo</class>
      <widget class="QWidget" name="root">
        <property name="geometry"><rect><x>5</x><y>6</y><width>300</width><height>200</height></rect></property>
        <property name="skin" stdset="0"><string>card</string></property>
        <layout class="QVBoxLayout" name="outer" stretch="0,1">
          <property name="spacing"><number>7</number></property>
          <property name="leftMargin"><number>1</number></property>
          <property name="topMargin"><number>2</number></property>
          <property name="rightMargin"><number>3</number></property>
          <property name="bottomMargin"><number>4</number></property>
          <item>
            <layout class="QGridLayout" name="grid">
              <property name="horizontalSpacing"><number>9</number></property>
              <item row="0" column="0">
                <widget class="QLabel" name="label">
                  <property name="text"><string>@name_text</string></property>
                  <property name="alignment"><set>Qt::AlignRight|Qt::AlignVCenter</set></property>
                  <property name="buddy"><cstring>edit</cstring></property>
                </widget>
              </item>
              <item row="0" column="1" colspan="2" alignment="Qt::AlignTop">
                <widget class="QLineEdit" name="edit">
                  <property name="maxLength"><number>6</number></property>
                  <property name="minimumSize"><size><width>90</width><height>32</height></size></property>
                </widget>
              </item>
            </layout>
          </item>
          <item>
            <widget class="QStackedWidget" name="stack">
              <widget class="QWidget" name="page_1">
                <widget class="QSlider" name="slider">
                  <property name="orientation"><enum>Qt::Horizontal</enum></property>
                  <property name="focusPolicy"><enum>Qt::StrongFocus</enum></property>
                  <property name="visible"><bool>false</bool></property>
                </widget>
                <widget class="QComboBox" name="combo">
                  <item><property name="text"><string>1</string></property></item>
                  <item><property name="text"><string>2</string></property></item>
                </widget>
              </widget>
              <widget class="QWidget" name="page_2"/>
            </widget>
          </item>
          <item>
            <spacer name="gap">
              <property name="orientation"><enum>Qt::Vertical</enum></property>
              <property name="sizeType"><enum>QSizePolicy::Fixed</enum></property>
              <property name="sizeHint" stdset="0"><size><width>0</width><height>12</height></size></property>
            </spacer>
          </item>
          <item>
            <widget class="QPushButton" name="button">
              <property name="icon"><iconset><normaloff>mainwnd/add.svg</normaloff></iconset></property>
              <property name="ringColor" stdset="0"><color alpha="128"><red>255</red><green>0</green><blue>16</blue></color></property>
            </widget>
          </item>
        </layout>
      </widget>
      <tabstops><tabstop>combo</tabstop><tabstop>edit</tabstop></tabstops>
      <resources/>
      <connections/>)",
                     &parent, warnings, hooks);
    ASSERT_TRUE(root.ok()) << root.error();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u"; ").toStdString();
    QWidget* widget = *root;
    EXPECT_EQ(widget->parentWidget(), &parent);
    // The x 5 and y 6 of the geometry are ignored for the root; only 300 by 200 is applied.
    EXPECT_EQ(widget->pos(), QPoint(0, 0)) << "the document's own widget takes only the size";
    EXPECT_EQ(widget->size(), QSize(300, 200));
    EXPECT_EQ(widget->property("skin").toString(), QStringLiteral("card"));

    auto* outer = qobject_cast<QVBoxLayout*>(widget->layout());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->spacing(), 7);
    EXPECT_EQ(outer->contentsMargins(), QMargins(1, 2, 3, 4));
    // stretch="0,1" on the layout gives its second item a stretch of 1.
    EXPECT_EQ(outer->stretch(1), 1);
    // Four items: the grid, the stack, the spacer and the button, in document order, so index 2 is
    // the spacer.
    ASSERT_EQ(outer->count(), 4);
    EXPECT_EQ(outer->itemAt(2)->spacerItem()->sizeHint(), QSize(0, 12));
    EXPECT_EQ(outer->itemAt(2)->spacerItem()->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    auto* grid = widget->findChild<QGridLayout*>(QStringLiteral("grid"));
    auto* label = widget->findChild<QLabel*>(QStringLiteral("label"));
    auto* edit = widget->findChild<QLineEdit*>(QStringLiteral("edit"));
    ASSERT_TRUE(grid && label && edit);
    EXPECT_EQ(grid->horizontalSpacing(), 9);
    int row = -1, column = -1, row_span = -1, column_span = -1;
    grid->getItemPosition(grid->indexOf(edit), &row, &column, &row_span, &column_span);
    // colspan="2" with no rowspan yields row 0, column 1, one row and two columns.
    EXPECT_EQ(QList<int>({row, column, row_span, column_span}), QList<int>({0, 1, 1, 2}));
    EXPECT_EQ(grid->itemAt(grid->indexOf(edit))->alignment(), Qt::AlignTop);
    // Text starting with @ is stored as written; the reader does not resolve it.
    EXPECT_EQ(label->text(), QStringLiteral("@name_text"));
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(edit->maxLength(), 6);
    EXPECT_EQ(edit->minimumSize(), QSize(90, 32));
    EXPECT_EQ(edit->parentWidget(), widget) << "widgets in layouts belong to the layout's widget";

    auto* stack = widget->findChild<QStackedWidget*>(QStringLiteral("stack"));
    auto* slider = widget->findChild<QSlider*>(QStringLiteral("slider"));
    auto* combo = widget->findChild<QComboBox*>(QStringLiteral("combo"));
    ASSERT_TRUE(stack && slider && combo);
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->focusPolicy(), Qt::StrongFocus);
    // visible false leaves the slider explicitly hidden, not merely unshown because its page is
    // not current.
    EXPECT_TRUE(slider->isHidden());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("2"));

    auto* button = widget->findChild<QPushButton*>(QStringLiteral("button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("ringColor").value<QColor>(), QColor(255, 0, 16, 128));
    // The icon's relative path mainwnd/add.svg is joined to /skins and passed to the hook once.
    EXPECT_EQ(pictures, QStringList{QStringLiteral("button=/skins/mainwnd/add.svg")});
    // The tabstops list puts combo before edit, so focus moves from combo to edit.
    EXPECT_EQ(combo->nextInFocusChain(), edit) << "the tab order is the document's";
}

// Each body contains one thing the reader cannot take; reading must still succeed, build root a
// and report exactly one warning containing the given text.
TEST(UiReader, WhatCannotBeTakenIsToldOfAndTheRestBuilt) {
    struct Case {
        const char* body;
        const char* warning;
    };
    const Case cases[] = {
        {R"(<widget class="QFancy" name="a"/>)", "unknown class QFancy"},
        {R"(<widget class="QWidget" name="a"><property name="colour"><string>x</string></property></widget>)",
         "QWidget has no property colour"},
        {R"(<widget class="QLineEdit" name="a"><property name="maxLength"><number>six</number></property></widget>)",
         "<number> \"six\" cannot be read"},
        {R"(<widget class="QLabel" name="a"><property name="alignment"><set>Qt::AlignSideways</set></property></widget>)",
         "property alignment of QLabel cannot take <set>"},
        {R"(<widget class="QLabel" name="a"><property name="font"><font><bold>true</bold></font></property></widget>)",
         "values of <font> are not read"},
        {R"(<widget class="QLabel" name="a"><property name="buddy"><cstring>nobody</cstring></property></widget>)",
         "the buddy nobody is not a widget"},
        {R"(<widget class="QWidget" name="a"/><tabstops><tabstop>gone</tabstop></tabstops>)",
         "the tab stop gone is not a widget"},
        {R"(<widget class="QWidget" name="a"><attribute name="title"><string>x</string></attribute></widget>)",
         "<attribute> is not read"},
        {R"(<widget class="QWidget" name="a"/><connections><connection/></connections>)",
         "<connection> is not read"},
    };
    // A fresh parent per case keeps widgets from earlier cases out of the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        QWidget parent;
        QStringList warnings;
        auto root = Read(c.body, &parent, warnings);
        ASSERT_TRUE(root.ok()) << root.error();
        EXPECT_EQ((*root)->objectName(), QStringLiteral("a"));
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u"; ").toStdString();
        EXPECT_TRUE(warnings[0].contains(QLatin1String(c.warning))) << warnings[0].toStdString();
    }
}

// Unbalanced tags, mismatched tags and a document with no widget must all fail, and the parent
// must be left with no children, so no partly built widgets remain.
TEST(UiReader, ABrokenDocumentFailsAndLeavesNothingBehind) {
    const char* cases[] = {
        R"(<widget class="QWidget" name="a"><widget class="QLabel" name="b"></widget>)",
        R"(<widget class="QWidget" name="a"><property name="text"><string>x</property></widget>)",
        R"(<class>Empty</class>)",
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        QWidget parent;
        QStringList warnings;
        auto root = Read(body, &parent, warnings);
        EXPECT_FALSE(root.ok());
        EXPECT_TRUE(parent.children().isEmpty());
    }
    QWidget parent;
    QStringList warnings;
    // Calls ReadUi directly because Read would wrap the body in a ui element; the root here is
    // html, which must fail with a message naming "not a .ui file".
    auto not_ui = ReadUi("<html/>", &parent, QDir(), {}, warnings);
    ASSERT_FALSE(not_ui.ok());
    EXPECT_NE(not_ui.error().find("not a .ui file"), std::string::npos) << not_ui.error();
}

} // namespace
} // namespace mousecfg
