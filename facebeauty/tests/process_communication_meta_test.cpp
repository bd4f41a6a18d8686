// The communication object's meta-object: what Qt's signal and slot machinery sees.
#include "ProcessCommunication.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

namespace {

struct MethodCase {
    const char* signature;
    QMetaMethod::MethodType type;
    QMetaMethod::Access access;
    QList<QByteArray> parameterNames;
};

TEST(ProcessCommunicationMeta, ClassAndMethodsInDeclarationOrder) {
    const QMetaObject& meta = ProcessCommunication::staticMetaObject;
    EXPECT_STREQ(meta.className(), "ProcessCommunication");
    EXPECT_EQ(meta.superClass(), &QObject::staticMetaObject);
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());
    EXPECT_EQ(meta.enumeratorCount(), meta.enumeratorOffset());
    EXPECT_EQ(meta.classInfoCount(), meta.classInfoOffset());

    const MethodCase expected[] = {
        {"sendDataSig(QByteArray)", QMetaMethod::Signal, QMetaMethod::Public, {"data"}},
        {"connectToServer()", QMetaMethod::Signal, QMetaMethod::Public, {}},
        {"onReadyRead()", QMetaMethod::Slot, QMetaMethod::Private, {}},
        {"onSendDataSig(QByteArray)", QMetaMethod::Slot, QMetaMethod::Private, {"data"}},
        {"onThreadStarted()", QMetaMethod::Slot, QMetaMethod::Private, {}},
        {"onConnectToServer()", QMetaMethod::Slot, QMetaMethod::Private, {}},
    };
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        EXPECT_EQ(method.methodSignature(), QByteArray(expected[i].signature)) << i;
        EXPECT_EQ(method.methodType(), expected[i].type) << i;
        EXPECT_EQ(method.access(), expected[i].access) << i;
        EXPECT_EQ(method.parameterNames(), expected[i].parameterNames) << i;
        EXPECT_EQ(method.returnType(), static_cast<int>(QMetaType::Void)) << i;
    }
}

}  // namespace
