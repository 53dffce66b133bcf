/*
 * Keeps one marker's totals in memory during a visit and writes them to the settings when the
 * visit ends. onCreate makes the stopwatch that the other methods test for, InitiateDTM starts it,
 * and RecordDTM stops it and adds the span. Shares take a separate path: their count is read in
 * onCreate and written at each share.
 */
#include "analytics/DataMiningRecorder.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/services/settings.h"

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
    // A recorder created later may have taken the pointer over, and must keep it.
    if (instance == this) instance = nullptr;
}

void DataMiningRecorder::onCreate() {
    instance = this;
    s_.emplace(engine().clock());
    shareCounter_ = engine().settings.getInt(eventName + "Shared");
}

void DataMiningRecorder::onStart() {
    // The device must not dim or lock while content is shown.
    engine().app.sleepTimeout = SleepTimeout::NeverSleep;
    InitiateDTM();
}

void DataMiningRecorder::onDestroy() { RecordDTM(); }

void DataMiningRecorder::onAppQuit() { RecordDTM(); }

void DataMiningRecorder::InitiateDTM() {
    if (!s_) return;
    s_->restart();
    // Stored totals are read at the first opening only; later ones go on from memory. A stored
    // counter of 4 becomes 5, then 6.
    if (counter_ == 0) {
        Settings& settings = engine().settings;
        if (settings.hasKey(eventName + "timer")) timer_ = settings.getFloat(eventName + "timer");
        if (settings.hasKey(eventName + "counter")) counter_ = settings.getInt(eventName + "counter");
    }
    ++counter_;
}

void DataMiningRecorder::RecordDTM() {
    if (!s_) return;
    s_->stop();
    timer_ += static_cast<float>(s_->elapsedMilliseconds() / 1000);
    // Counted once: quitting destroys the object right after recording the quit.
    s_->reset();
    // With a total of 0 seconds nothing is written, so a first visit of 900 ms leaves no opening
    // in the settings.
    if (timer_ > 0) {
        engine().settings.setFloat(eventName + "timer", timer_);
        engine().settings.setInt(eventName + "counter", counter_);
    }
}

void DataMiningRecorder::RecordShareDTM() {
    if (!s_) return;  // never created: its stored count was not read, so must not be overwritten
    ++shareCounter_;
    engine().settings.setInt(eventName + "Shared", shareCounter_);
}

}  // namespace bookar
