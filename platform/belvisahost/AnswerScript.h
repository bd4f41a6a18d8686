#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

// How the engine answers one kind of request. Read from the JSON file that the environment
// variable BELVISAHOST_SCRIPT names, an object keyed by the request's "event":
//   "reply":    the answer's members besides "uuid" and "request_type" (default: per event)
//   "before":   messages written ahead of the answer in the same write; objects are framed
//               ("%UUID%" as a "uuid" value becomes the request's uuid), texts go as they stand
//   "beforeTimes": write the "before" messages this many times over (default once)
//   "splitAt":  byte offsets at which the answer is cut into separate writes, with pauses
//   "pauseMs":  the pause after each piece of "splitAt" and after the flood (default 30)
//   "floodHead", "floodBytes": ahead of everything else, this text and then this many
//               bytes of "x", each written wholly, then a pause
//   "answerWhen": after the flood, write nothing more until this file exists
//   "delayMs":  wait this long before answering
//   "noAnswer": never answer
//   "close":    close the connection after the answer (or instead of it, with "noAnswer")
//   "exit":     end the engine at once instead of answering
//   "batch":    hold answers until this many such requests wait, then write them all in one
//               write, the latest first
//   "dataFromArgument": the answer's "data" is the engine's start argument of this index
//               (0: parent window, 1: x, ...) as an integer, so that it tells engines apart
struct AnswerRule {
    std::optional<QJsonObject> reply;
    QJsonArray before;
    int beforeTimes = 1;
    std::vector<int> splitAt;
    int pauseMs = 30;
    QByteArray floodHead;
    qint64 floodBytes = 0;
    QString answerWhen;
    int delayMs = 0;
    bool noAnswer = false;
    bool close = false;
    bool exit = false;
    int batch = 0;
    int dataFromArgument = -1;
};

class AnswerScript {
public:
    // The script of BELVISAHOST_SCRIPT; empty (default answers) when unset or unreadable.
    static AnswerScript fromEnvironment();

    AnswerRule ruleFor(const QString& event) const;

private:
    QJsonObject m_rules;
};
