/*
 * Loads a JSON object of per-event rules from the file that BELVISAHOST_SCRIPT names, and builds
 * an AnswerRule for one event on request. If the variable is unset, the file can't be read, or its
 * text is not a JSON object, no rules are kept, so every event gets a rule with only default
 * fields.
 */
#include "AnswerScript.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

AnswerScript AnswerScript::fromEnvironment() {
    AnswerScript script;
    const QString path = qEnvironmentVariable("BELVISAHOST_SCRIPT");
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        script.m_rules = QJsonDocument::fromJson(file.readAll()).object();
    }
    return script;
}

AnswerRule AnswerScript::ruleFor(const QString& event) const {
    const QJsonObject entry = m_rules.value(event).toObject();
    AnswerRule rule;
    if (entry.contains(QStringLiteral("reply"))) {
        rule.reply = entry.value(QStringLiteral("reply")).toObject();
    }
    rule.before = entry.value(QStringLiteral("before")).toArray();
    // toInt(1) returns 1 when the key is absent or not a number, so the "before" messages are
    // written once by default.
    rule.beforeTimes = entry.value(QStringLiteral("beforeTimes")).toInt(1);
    for (const QJsonValue& offset : entry.value(QStringLiteral("splitAt")).toArray()) {
        rule.splitAt.push_back(offset.toInt());
    }
    rule.floodHead = entry.value(QStringLiteral("floodHead")).toString().toUtf8();
    // Read as a double and then cast, so that a flood larger than an int can hold still keeps its
    // count; an absent key gives 0.
    rule.floodBytes = static_cast<qint64>(entry.value(QStringLiteral("floodBytes")).toDouble());
    rule.answerWhen = entry.value(QStringLiteral("answerWhen")).toString();
    // Passing the field's own initial value as the fallback keeps the 30 ms pause when the key is
    // absent.
    rule.pauseMs = entry.value(QStringLiteral("pauseMs")).toInt(rule.pauseMs);
    rule.delayMs = entry.value(QStringLiteral("delayMs")).toInt();
    rule.noAnswer = entry.value(QStringLiteral("noAnswer")).toBool();
    rule.close = entry.value(QStringLiteral("close")).toBool();
    rule.exit = entry.value(QStringLiteral("exit")).toBool();
    rule.batch = entry.value(QStringLiteral("batch")).toInt();
    // An absent key gives -1, and answer() only replaces "data" when this is 0 or more.
    rule.dataFromArgument = entry.value(QStringLiteral("dataFromArgument")).toInt(-1);
    return rule;
}
