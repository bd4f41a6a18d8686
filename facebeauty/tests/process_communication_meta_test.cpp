// What Qt's signal and slot machinery finds on the communication object by name: the class
// name and the signals and slots with their signatures, which connections by name rely on.
#include "ProcessCommunication.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(ProcessCommunicationMeta, SignalsAndSlotsByName) {
    const QMetaObject& meta = ProcessCommunication::staticMetaObject;
    EXPECT_STREQ(meta.className(), "ProcessCommunication");
    const char* const signalSignatures[] = {"sendDataSig(QByteArray)", "connectToServer()"};
    for (const char* signature : signalSignatures) {
        EXPECT_GE(meta.indexOfSignal(signature), 0) << signature;
    }
    const char* const slotSignatures[] = {"onReadyRead()", "onSendDataSig(QByteArray)", "onThreadStarted()",
                                          "onConnectToServer()"};
    for (const char* signature : slotSignatures) {
        EXPECT_GE(meta.indexOfSlot(signature), 0) << signature;
    }
}

}  // namespace
