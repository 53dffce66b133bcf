// The country lookups walk the table linearly; a detection does three of
// them and one answer parse. These show what that costs at the far end of
// the table and for a code it does not have.
#include <benchmark/benchmark.h>

#include "country/CountryData.h"
#include "country/geolocation_answer.h"

namespace bookar {
namespace {

void BM_GetCountryID(benchmark::State& state, const char* code) {
    CountryData data;
    CountryData::countryInfo();  // built once, outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(data.GetCountryID(code));
}
BENCHMARK_CAPTURE(BM_GetCountryID, first_row, "AD");
BENCHMARK_CAPTURE(BM_GetCountryID, last_row, "XX");
BENCHMARK_CAPTURE(BM_GetCountryID, no_row, "UK");

void BM_ParseGeolocationAnswer(benchmark::State& state) {
    const std::string answer =
        R"({"geo_request":"81.2.69.142","geo_status":200,"geo_city":"London","geo_countryCode":"GB",)"
        R"("geo_countryName":"United Kingdom","geo_latitude":"51.5142","geo_longitude":"-0.0931","geo_timezone":"Europe\/London"})";
    for (auto _ : state) benchmark::DoNotOptimize(parseGeolocationAnswer(answer));
}
BENCHMARK(BM_ParseGeolocationAnswer);

}  // namespace
}  // namespace bookar

BENCHMARK_MAIN();
