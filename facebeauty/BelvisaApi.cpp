#include "BelvisaApi.h"

#include "ApplicationObject.h"
#include "JsonWholeNumber.h"
#include "LibraryThreads.h"
#include "ProcessCommunication.h"
#include "StartTraceFile.h"

#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cfloat>
#include <cmath>
#include <mutex>

namespace {

// Start and close calls run one at a time, a call that comes while another runs waiting for
// it: they share the engine process object, the connection count and, on the first start,
// the making of the application object, none of which bears two calls at once.
std::mutex g_lifecycleMutex;
// Set while this thread makes a start or close call: a call that the host makes from inside it
// (from its Qt message handler, on one of the call's debug lines) would wait for itself.
thread_local bool t_inLifecycleCall = false;

// Whether a start or close call may run on this thread now; one that may not returns 0 at once.
bool LifecycleCallAllowed() {
    return !t_inLifecycleCall && !library_threads::RefusesCallHere();
}

// Marks this thread as inside a start or close call while it lives.
class LifecycleCall {
public:
    LifecycleCall() { t_inLifecycleCall = true; }
    ~LifecycleCall() { t_inLifecycleCall = false; }
    LifecycleCall(const LifecycleCall&) = delete;
    LifecycleCall& operator=(const LifecycleCall&) = delete;
};

QJsonObject EventObject(const char* event, const QJsonValue& data) {
    return QJsonObject{{QStringLiteral("event"), QLatin1String(event)}, {QStringLiteral("data"), data}};
}

// The calls below ask before anything else, before the library's object too: on the worker
// thread, while the first call is still making that object, asking for it would wait for ever.
int SendEvent(const QJsonObject& object) {
    if (!library_threads::RefusesCallHere()) {
        ProcessCommunication::instance()->sendEvent(object);
    }
    return 1;
}

// The engine's answer to `object`; the empty answer, at once, for a call that may not wait.
QByteArray SendRequest(const QJsonObject& object) {
    if (library_threads::RefusesCallHere()) {
        return {};
    }
    return ProcessCommunication::instance()->sendRequest(object);
}

// The answer object when the engine's answer is usable for `expectedEvent`: a non-empty
// object whose "event" matches without regard to case and whose "data" is not null.
bool ReadAnswer(const QByteArray& answer, const QString& expectedEvent, QJsonObject* object) {
    *object = ProcessCommunication::instance()->parseJson(answer);
    if (object->isEmpty()) {
        return false;
    }
    const QJsonValue event = object->value(QStringLiteral("event"));
    return event.isString() && event.toString().toLower() == expectedEvent &&
           !object->value(QStringLiteral("data")).isNull();
}

// FLT_MAX plus half a unit in its last place, 2^128 - 2^103: rounding to nearest takes every
// smaller magnitude to at most FLT_MAX, and this one (a tie, rounded to the even neighbour)
// and every larger one beyond the range of float.
constexpr double kFirstBeyondFloat = 0x1.ffffffp127;

// The member narrowed to a float with rounding to nearest; 0 when it is no number, or when the
// rounding would leave the range of float (as an integer beyond int gives 0 to the integer
// readers). Magnitudes between FLT_MAX and the cut-off are given FLT_MAX here, since the
// language leaves narrowing them to the compiler.
float Coordinate(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    const double number = value.isDouble() ? value.toDouble() : 0.0;
    if (std::fabs(number) >= kFirstBeyondFloat) {
        return 0.0f;
    }
    if (std::fabs(number) > static_cast<double>(FLT_MAX)) {
        return number > 0 ? FLT_MAX : -FLT_MAX;
    }
    return static_cast<float>(number);
}

}  // namespace

extern "C" {

int BELVISA_CALL apiFaceBeautyStartEXE(int parent, int x, int y, int width, int height) {
    if (!LifecycleCallAllowed()) {
        return 0;
    }
    const LifecycleCall inCall;
    const std::lock_guard<std::mutex> lifecycle(g_lifecycleMutex);
    StartTraceFile trace;
    trace.write("[apiFaceBeautyStartEXE] start\n");
    if (application_object::EnsureCreated()) {
        trace.write("[apiFaceBeautyStartEXE] init app");
    }
    trace.write("[apiFaceBeautyStartEXE] start exe");
    ProcessCommunication::instance()->startProcess(parent, x, y, width, height);
    const int result = ProcessCommunication::instance()->connectToEngine();
    trace.write("[apiFaceBeautyStartEXE] start end ");
    return result;
}

int BELVISA_CALL apiFaceBeautyCloseEXE() {
    if (!LifecycleCallAllowed()) {
        return 0;
    }
    const LifecycleCall inCall;
    const std::lock_guard<std::mutex> lifecycle(g_lifecycleMutex);
    return ProcessCommunication::instance()->closeProcess();
}

int BELVISA_CALL apiFaceBeautySetImagePath(const char* path) {
    const QString imagePath = QString::fromUtf8(path);
    qDebug() << "[apiFaceBeautySetImagePath] set image path:" << imagePath;
    SendRequest(EventObject("url", imagePath));
    qDebug() << "[apiFaceBeautySetImagePath] set image path end";
    return 1;
}

int BELVISA_CALL apiFaceBeautyExportImage(const char* path, const char* name) {
    const QString exportPath = QString::fromUtf8(path);
    const QString exportName = QString::fromUtf8(name);
    qDebug() << "[apiFaceBeautyExportImage] export image:" << exportPath;
    const QJsonObject data{{QStringLiteral("path"), exportPath}, {QStringLiteral("name"), exportName}};
    const QByteArray answer = SendRequest(EventObject("export", data));
    QJsonObject object;
    if (answer.isEmpty() || !ReadAnswer(answer, QStringLiteral("export"), &object)) {
        return 0;
    }
    return JsonWholeNumber(object.value(QStringLiteral("data")));
}

int BELVISA_CALL apiFaceBeautyGetFaceNumber() {
    qDebug() << "[apiFaceBeautyGetFaceNumber]";
    const QByteArray answer = SendRequest(EventObject("faceNum", 0));
    if (answer.isEmpty()) {
        qDebug() << "[apiFaceBeautyGetFaceNumber] face num get false";
        return 0;
    }
    QJsonObject object;
    if (!ReadAnswer(answer, QStringLiteral("facenum"), &object)) {
        return 0;
    }
    const int count = JsonWholeNumber(object.value(QStringLiteral("data")));
    qDebug() << "[apiFaceBeautyGetFaceNumber] face num:" << count;
    return count;
}

FacePosition BELVISA_CALL apiFaceBeautyGetFacePosition(int index) {
    qDebug() << "[apiFaceBeautyGetFacePosition]";
    const QByteArray answer = SendRequest(EventObject("facePos", index));
    if (answer.isEmpty()) {
        qDebug() << "[apiFaceBeautyGetFacePosition] SDK get facePos false";
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    QJsonObject object;
    if (!ReadAnswer(answer, QStringLiteral("facepos"), &object)) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const FacePosition position{Coordinate(object, "left"), Coordinate(object, "top"), Coordinate(object, "right"),
                                Coordinate(object, "bottom")};
    qDebug() << "[apiFaceBeautyGetFacePosition] SDK facepos top" << position.top << "left" << position.left << "right"
             << position.right << "bottom" << position.bottom;
    return position;
}

int BELVISA_CALL apiFaceBeautyRefreshWindow() {
    qDebug() << "[apiFaceBeautyRefreshWindow] refresh";
    return SendEvent(EventObject("refresh", 0));
}

int BELVISA_CALL apiFaceBeautySetBeautyBlurIntensity(int intensity) {
    qDebug() << "[apiFaceBeautySetBeautyBlurIntensity]" << intensity;
    return SendEvent(EventObject("Blur", intensity));
}

int BELVISA_CALL apiFaceBeautySetBeautyBrightIntensity(int intensity) {
    qDebug() << "[apiFaceBeautySetBeautyBrightIntensity]" << intensity;
    return SendEvent(EventObject("Bright", intensity));
}

int BELVISA_CALL apiFaceBeautySetFaceParameter(int index, int faceWidth, int chinWidth, int chinHeight, int eyeWidth,
                                               int eyeHeight, int eyeSlant, int eyeDistance, int noseWidth,
                                               int noseHeight, int mouthWidth, int lipUpper, int lipLower, int smile) {
    qDebug() << "Belvisa" << smile;
    const QJsonObject data{
        {QStringLiteral("faceWidth"), faceWidth},   {QStringLiteral("chinWidth"), chinWidth},
        {QStringLiteral("chinHeight"), chinHeight}, {QStringLiteral("eyeWidth"), eyeWidth},
        {QStringLiteral("eyeHeight"), eyeHeight},   {QStringLiteral("eyeSlant"), eyeSlant},
        {QStringLiteral("eyeDistance"), eyeDistance}, {QStringLiteral("noseWidth"), noseWidth},
        {QStringLiteral("noseHeight"), noseHeight}, {QStringLiteral("mouthWidth"), mouthWidth},
        {QStringLiteral("lipUpper"), lipUpper},     {QStringLiteral("lipLower"), lipLower},
        {QStringLiteral("smile"), smile}};
    QJsonObject object = EventObject("faceParameter", data);
    object.insert(QStringLiteral("index"), index);
    return SendEvent(object);
}

int BELVISA_CALL apiFaceBeautySetParent(int parent) {
    return SendEvent(EventObject("setParent", parent));
}

int BELVISA_CALL apiFaceBeautySetWindowSite(int x, int y) {
    qDebug() << x << y;
    return SendEvent(EventObject("SetSite", QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}));
}

int BELVISA_CALL apiFaceBeautySetWindowSize(int x, int y, int width, int height) {
    qDebug() << width << height;
    const QJsonObject data{{QStringLiteral("width"), width},
                           {QStringLiteral("height"), height},
                           {QStringLiteral("x"), x},
                           {QStringLiteral("y"), y}};
    return SendEvent(EventObject("SetSize", data));
}

}  // extern "C"
