// Every file in tests/fuzz/regressions went wrong once in the WMF player: each must now load or
// be refused with a reason, and play without fault (this build may run under ASan and UBSan).
#include "platform/picture/picture.h"

#include <QDir>
#include <QtTest>

class TestRegressions : public QObject {
    Q_OBJECT
private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(TALMO_SOURCE_DIR "/tests/fuzz/regressions");
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &f : files) QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void replay()
    {
        QFETCH(QString, path);
        QString error;
        const talmo::Picture picture = talmo::loadPicture(path, &error);
        if (picture.isNull()) {
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY(!picture.render(QSize(64, 48)).isNull());
        QVERIFY(!picture.render(QSize(300, 7)).isNull());
    }
};

QTEST_MAIN(TestRegressions)
#include "test_regressions.moc"
