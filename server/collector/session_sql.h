#pragma once
// SQL text that both databases' stores share, as literals to splice into
// their statements.

// The columns of a stored request, in the order of SessionRecord's fields.
#define SESSION_COLUMNS \
    "app_name, os, country, ip, marker, timer, timer_seconds, counter, device, date, shared, hash"

// The day yyyy-mm-dd of a request's Date, yyyyMMddHHmmss.
#define SESSION_DAY "(substr(date, 1, 4) || '-' || substr(date, 5, 2) || '-' || substr(date, 7, 2))"
