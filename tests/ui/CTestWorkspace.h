#pragma once

#include "settings/CPrivateProfile.h"
#include "reference/CAccountKey.h"
#include "records/CRecordLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>
#include <utility>

// A start-up directory of its own for one test: it is the current directory while the object
// lives. Payment files go into its folder "pay".
class CTestWorkspace {
public:
    CTestWorkspace() : m_strOldDir(QDir::currentPath()) {
        QDir(m_dir.path()).mkdir(QStringLiteral("pay"));
        QDir::setCurrent(m_dir.path());
    }
    ~CTestWorkspace() { QDir::setCurrent(m_strOldDir); }
    CTestWorkspace(const CTestWorkspace&) = delete;
    CTestWorkspace& operator=(const CTestWorkspace&) = delete;

    // The start-up directory, ending with a separator.
    QString StartDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString PayDir() const { return StartDir() + QStringLiteral("pay/"); }

    // Writes bytes to a file given relative to the start-up directory; its full path.
    QString Write(const QString& strName, const std::string& bytes) const {
        QFile file(StartDir() + strName);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }

    std::string Read(const QString& strName) const {
        QFile file(StartDir() + strName);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        const QByteArray bytes = file.readAll();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    bool Exists(const QString& strName) const { return QFile::exists(StartDir() + strName); }

    // The settings file "Dolmant.ini" of the start-up directory.
    CPrivateProfile Ini() const { return CPrivateProfile((StartDir() + "Dolmant.ini").toStdString()); }
    std::string IniValue(const char* szSection, const char* szKey) const {
        return Ini().GetString(szSection, szKey, "<missing>", 916);
    }

private:
    QTemporaryDir m_dir;
    QString m_strOldDir;
};

// A short payment record (214 bytes with its CR LF, or nLength) with the given fields in place
// and spaces elsewhere.
inline std::string MakeRecord(std::initializer_list<std::pair<EField, std::string>> fields,
                              std::size_t nLength = kShortRecordLength) {
    std::string strRecord(nLength - 2, ' ');
    for (const auto& [field, strValue] : fields) {
        const CFieldSpan span = FieldSpan(field);
        strRecord.replace(span.m_nFirst - 1, strValue.size(), strValue);
    }
    return strRecord + "\r\n";
}

// A 20-character account whose control key does not fit strBic.
inline std::string AccountWithWrongKey(const std::string& strBic) {
    std::string strAccount = "40702810000000000001";
    for (char c = '0'; c <= '9'; ++c) {
        strAccount[8] = c;
        if (!CheckAccountKey(strAccount, strBic))
            break;
    }
    return strAccount;
}
