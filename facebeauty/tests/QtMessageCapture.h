#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

// Collects the Qt debug lines of the whole process while it lives; only those that contain
// `containing` when it is given, so that floods of other lines cost no memory. Or, for a test
// that expects none, its warnings and worse.
class QtMessageCapture {
public:
    enum class Messages { Debug, Warnings };

    explicit QtMessageCapture(const QString& containing = {}, Messages messages = Messages::Debug);
    ~QtMessageCapture();
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

    QStringList lines() const;
    bool contains(const QString& line) const { return lines().contains(line); }
};
