/*
 * Tests a store that keeps named values in sections through QSettings. Values written by one store
 * must be read back by a new store built with the same organisation and application names. Missing
 * or non-numeric values must give the caller's default, and the file must land under the
 * organisation's folder. A write that cannot be stored must return false. QtTest calls init before
 * each test, so each test gets an empty settings folder and sees no values left by another.
 */
#include "ui/services/CQSettingsProfileStore.h"

#include <QTemporaryDir>
#include <QtTest>

class CQSettingsProfileStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void valuesSurviveANewStore();
    void missingValuesGiveTheDefault();
    void fileUnderOrganisationAndApplication();
    void writeThatCannotBeStoredSaysSo();

private:
    // Held by pointer so that init can replace it, which deletes the previous test's folder along
    // with its settings file.
    std::unique_ptr<QTemporaryDir> m_pConfigDir;
};

void CQSettingsProfileStoreTest::init() {
    m_pConfigDir = std::make_unique<QTemporaryDir>();
    // This must run before any store is built, since only QSettings objects created afterwards use
    // the new user-scope path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_pConfigDir->path());
}

void CQSettingsProfileStoreTest::valuesSurviveANewStore() {
    {
        // The inner scope destroys this store before the next one is built, so the later reads
        // must come from what reached the settings file.
        CQSettingsProfileStore store(QStringLiteral("Dolmant"), QStringLiteral("arrange"));
        QVERIFY(store.WriteString("INI", "LastActions", "5,2,7,7 "));
        QVERIFY(store.WriteInt("INI", "LastNumDocs", 12));
        QCOMPARE(store.GetString("INI", "LastActions", "x"), "5,2,7,7 ");
        QCOMPARE(store.GetInt("INI", "LastNumDocs", -1), 12);
    }
    const CQSettingsProfileStore store(QStringLiteral("Dolmant"), QStringLiteral("arrange"));
    QCOMPARE(store.GetString("INI", "LastActions", "x"), "5,2,7,7 ");
    QCOMPARE(store.GetInt("INI", "LastNumDocs", -1), 12);
    // An empty log is stored as an empty text, not as a missing value.
    CQSettingsProfileStore writer(QStringLiteral("Dolmant"), QStringLiteral("arrange"));
    QVERIFY(writer.WriteString("INI", "LastActions", ""));
    QCOMPARE(CQSettingsProfileStore(QStringLiteral("Dolmant"), QStringLiteral("arrange"))
                 .GetString("INI", "LastActions", "x"),
             "");
}

void CQSettingsProfileStoreTest::missingValuesGiveTheDefault() {
    CQSettingsProfileStore store(QStringLiteral("Dolmant"), QStringLiteral("arrange"));
    QCOMPARE(store.GetString("INI", "LastActions", "none"), "none");
    QCOMPARE(store.GetInt("INI", "LastNumDocs", 0), 0);
    QVERIFY(store.WriteString("INI", "LastActions", "3,1 "));
    // Text that is no number reads as the integer default.
    QCOMPARE(store.GetInt("INI", "LastActions", -7), -7);
    // Another section, another application: other values.
    QCOMPARE(store.GetString("Other", "LastActions", "none"), "none");
    QCOMPARE(CQSettingsProfileStore(QStringLiteral("Dolmant"), QStringLiteral("other"))
                 .GetString("INI", "LastActions", "none"),
             "none");
}

void CQSettingsProfileStoreTest::fileUnderOrganisationAndApplication() {
    {
        CQSettingsProfileStore store(QStringLiteral("Dolmant"), QStringLiteral("arrange"));
        QVERIFY(store.WriteInt("INI", "LastNumDocs", 3));
    }
    QFile file(m_pConfigDir->path() + QStringLiteral("/Dolmant/arrange.conf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The exact bytes show that the section becomes a bracketed group with one key line under it,
    // and nothing else is written.
    QCOMPARE(file.readAll(), QByteArray("[INI]\nLastNumDocs=3\n"));
}

// A file stands where the organisation's folder should be: nothing can be stored.
void CQSettingsProfileStoreTest::writeThatCannotBeStoredSaysSo() {
    QFile blocker(m_pConfigDir->path() + QStringLiteral("/Dolmant"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CQSettingsProfileStore store(QStringLiteral("Dolmant"), QStringLiteral("arrange"));
    // Both writes must report false here, so a caller learns that the value was lost.
    QVERIFY(!store.WriteString("INI", "LastActions", "3,1 "));
    QVERIFY(!store.WriteInt("INI", "LastNumDocs", 3));
}

// Runs the tests under a QCoreApplication, as no window is involved.
QTEST_GUILESS_MAIN(CQSettingsProfileStoreTest)
#include "CQSettingsProfileStoreTest.moc"
