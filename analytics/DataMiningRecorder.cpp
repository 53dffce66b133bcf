#include "analytics/DataMiningRecorder.h"

#include "platform/core/engine.h"

namespace bookar {

DataMiningRecorder* DataMiningRecorder::instance = nullptr;

void DataMiningRecorder::describe(TypeBuilder<DataMiningRecorder>& type) {
    type.name("DataMiningRecorder")
        .field("eventName", &DataMiningRecorder::eventName)
        .handler("InitiateDTM", &DataMiningRecorder::InitiateDTM)
        .handler("RecordDTM", &DataMiningRecorder::RecordDTM)
        .handler("RecordShareDTM", &DataMiningRecorder::RecordShareDTM);
}

DataMiningRecorder::~DataMiningRecorder() {
    if (instance == this) instance = nullptr;
}

void DataMiningRecorder::onCreate() {
    instance = this;
    s.emplace(engine().clock());
    shareCounter = engine().settings.getInt(eventName + "Shared");
}

void DataMiningRecorder::onStart() {
    // The device must not dim or lock while content is shown.
    engine().app.sleepTimeout = SleepTimeout::NeverSleep;
    InitiateDTM();
}

void DataMiningRecorder::onDestroy() { RecordDTM(); }

void DataMiningRecorder::onAppQuit() { RecordDTM(); }

void DataMiningRecorder::InitiateDTM() {
    if (!s) return;
    s->restart();
    if (counter == 0) {
        Settings& settings = engine().settings;
        if (settings.hasKey(eventName + "timer")) timer = settings.getFloat(eventName + "timer");
        if (settings.hasKey(eventName + "counter")) counter = settings.getInt(eventName + "counter");
    }
    ++counter;
}

void DataMiningRecorder::RecordDTM() {
    if (!s) return;
    s->stop();
    timer += static_cast<float>(s->elapsedMilliseconds() / 1000);
    // Counted once: quitting destroys the object right after recording the quit.
    s->reset();
    if (timer > 0) {
        engine().settings.setFloat(eventName + "timer", timer);
        engine().settings.setInt(eventName + "counter", counter);
    }
}

void DataMiningRecorder::RecordShareDTM() {
    if (!s) return;  // never created: its stored count was not read, so must not be overwritten
    ++shareCounter;
    engine().settings.setInt(eventName + "Shared", shareCounter);
}

}  // namespace bookar
