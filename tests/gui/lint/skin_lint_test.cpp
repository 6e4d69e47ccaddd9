// Lint of everything shipped in res/ and Language/: every skin loads without
// a warning, names each control once, and uses only language keys lan.xml
// has; every menu layout parses and its texts are known; the menus carry the
// item names the program dispatches.

#include "support/kit_fixture.h"
#include "uikit/menu_wnd.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// Checks the shipped resources by loading them through the program's own loaders and also by
// reading their raw XML or text. Each .ui skin goes through LoadSkin and ReadUi, and each menu
// .xml goes through ParseMenuLayout and CollectMenuKeys. Keys from both are checked against
// English(), while picture paths and theme.qss url() targets are checked on disk relative to kRes.
// The menu test pools the item names of several files under one requirement, so a required name
// may live in any file of its group.
const QString kRes = QStringLiteral(MOUSECFG_SOURCE_DIR "/res");

// Returns bare file names sorted by name, so callers prepend kRes and failures come out in a
// stable order.
QStringList Shipped(const char* pattern) {
    return QDir(kRes).entryList({QLatin1String(pattern)}, QDir::Files, QDir::Name);
}

// Loaded once through the static; a failed load records a failure and yields an empty table, so
// every later Has() check fails too rather than crashing.
const LanguageTable& English() {
    static const LanguageTable table = [] {
        auto loaded = LanguageTable::Load(QStringLiteral(MOUSECFG_SOURCE_DIR "/Language/lan.xml"));
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        return loaded.ok() ? *loaded : LanguageTable();
    }();
    return table;
}

struct UiFacts {
    QStringList duplicate_names;
    QStringList keys;
    QStringList pictures; // as written, relative to the skin folder
};

// The widget names and "@key" texts written in a .ui file.
UiFacts ReadUi(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    UiFacts facts;
    QSet<QString> names;
    QString property; // the property whose value is being read
    // property keeps the name of the latest <property> start until the next one, so a <string>
    // counts as a picture only while that latest property is bkimage; that branch comes first, so
    // such a string is never also read as a key.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"property")
            property = xml.attributes().value(QLatin1String("name")).toString();
        if (xml.name() == u"string" && property == u"bkimage") {
            facts.pictures << xml.readElementText().trimmed(); // a picture painted behind
        } else if (xml.name() == u"widget") {
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            if (names.contains(name))
                facts.duplicate_names << name;
            names.insert(name);
        } else if (xml.name() == u"string") {
            if (auto key = SkinTextKey(xml.readElementText()))
                facts.keys << *key;
        } else if (xml.name() == u"pixmap" || xml.name().startsWith(u"normal") ||
                   xml.name().startsWith(u"disabled") || xml.name().startsWith(u"active") ||
                   xml.name().startsWith(u"selected")) {
            // Reached for pixmap elements and for those whose names begin with normal, disabled,
            // active or selected; empty ones are skipped.
            const QString file = xml.readElementText().trimmed();
            if (!file.isEmpty())
                facts.pictures << file;
        }
    }
    // Malformed XML fails the test here, but what was read before the error is still returned and
    // checked.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return facts;
}

// Depth first: keys come from entries of every kind, names only from Item entries, and the set
// merges a name offered twice.
void CollectMenuKeys(const QList<MenuEntry>& entries, QStringList& keys, QSet<QString>& names) {
    for (const MenuEntry& entry : entries) {
        if (auto key = SkinTextKey(entry.text))
            keys << *key;
        if (entry.kind == MenuEntry::Kind::Item)
            names.insert(entry.name);
        CollectMenuKeys(entry.children, keys, names);
    }
}

TEST(SkinLint, EverySkinLoadsCleanlyWithUniqueNamesAndKnownKeys) {
    testing::UseTestSkins();
    // Skin lookup is pointed at res/, so LoadSkin takes the bare names Shipped returns.
    SetSkinFolders({kRes});
    const QStringList skins = Shipped("*.ui");
    ASSERT_FALSE(skins.isEmpty());
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        QWidget parent;
        QStringList warnings;
        auto root = LoadSkin(skin, &parent, &warnings);
        ASSERT_TRUE(root.ok()) << root.error();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u"; ").toStdString();

        // The raw file is read as well because duplicate names and picture paths are checked on
        // the XML as written, not on the built widgets.
        const UiFacts facts = ReadUi(kRes + u'/' + skin);
        EXPECT_TRUE(facts.duplicate_names.isEmpty())
            << "named twice: " << facts.duplicate_names.join(u", ").toStdString();
        for (const QString& key : facts.keys)
            EXPECT_TRUE(English().Has(key)) << "lan.xml lacks " << key.toStdString();
        for (const QString& picture : facts.pictures)
            EXPECT_TRUE(QFile::exists(kRes + u'/' + picture))
                << "missing picture " << picture.toStdString();
    }
}

TEST(SkinLint, EveryMenuParsesWithKnownKeysAndTheItemsTheProgramDispatches) {
    // Which items each group of menus must offer between them.
    const QMap<QString, QStringList> required = {
        {QStringLiteral("traymenu.xml"), {QStringLiteral("configuration"), QStringLiteral("exit")}},
        {QStringLiteral("profilemenu.xml"),
         {QStringLiteral("import_profile"), QStringLiteral("export_profile")}},
        {QStringLiteral("macromenu.xml macrodirmenu.xml"),
         {"rename_macro", "import_macro", "export_macro", "export_pw_macro", "rename_macro_dir",
          "import_macro_dir", "export_macro_dir", "export_pw_macro_dir"}},
        {QStringLiteral("gunmenu.xml gundirmenu.xml"),
         {"rename_gun", "import_gun", "export_gun", "export_pw_gun", "rename_gun_dir",
          "import_gun_dir", "export_gun_dir", "export_pw_gun_dir"}},
        {QStringLiteral("buttonmenu.xml"), {QStringLiteral("button_off"), QStringLiteral("click")}},
    };
    // items[file] inserts an empty set, so a layout with no items still counts as present for the
    // group check below.
    QMap<QString, QSet<QString>> items;
    for (const QString& file : Shipped("*.xml")) {
        SCOPED_TRACE(file.toStdString());
        auto entries = ParseMenuLayout(kRes + u'/' + file);
        ASSERT_TRUE(entries.ok()) << entries.error();
        QStringList keys;
        CollectMenuKeys(*entries, keys, items[file]);
        for (const QString& key : keys)
            EXPECT_TRUE(English().Has(key)) << "lan.xml lacks " << key.toStdString();
    }
    for (auto it = required.constBegin(); it != required.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QSet<QString> offered;
        // A key such as "gunmenu.xml gundirmenu.xml" names two files whose items are pooled, so
        // the gun_dir items may sit in either.
        for (const QString& file : it.key().split(u' ')) {
            ASSERT_TRUE(items.contains(file)) << "missing menu layout " << file.toStdString();
            offered += items[file];
        }
        for (const QString& name : it.value())
            EXPECT_TRUE(offered.contains(name)) << "no item " << name.toStdString();
    }
}

TEST(SkinLint, GermanFileCoversEveryEnglishKey) {
    auto english = LanguageTable::Load(QStringLiteral(MOUSECFG_SOURCE_DIR "/Language/lan.xml"));
    auto german = LanguageTable::Load(QStringLiteral(MOUSECFG_SOURCE_DIR "/Language/lan_de.xml"));
    ASSERT_TRUE(english.ok()) << english.error();
    ASSERT_TRUE(german.ok()) << german.error();
    // Sorting makes the comparison ignore order; a key found in only one file, either way round,
    // breaks equality.
    QStringList en = english->Keys(), de = german->Keys();
    en.sort();
    de.sort();
    EXPECT_EQ(en, de);
}

TEST(SkinLint, ThemePicturesExist) {
    QFile theme(kRes + QStringLiteral("/theme.qss"));
    ASSERT_TRUE(theme.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(theme.readAll());
    // The capture is everything from "url(" to the first ")", taken as a path relative to res/.
    static const QRegularExpression url(QStringLiteral(R"(url\(([^)]+)\))"));
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        const QString file = it.next().captured(1);
        EXPECT_TRUE(QFile::exists(kRes + u'/' + file)) << file.toStdString();
    }
}

} // namespace
} // namespace mousecfg
