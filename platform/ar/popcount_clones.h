#pragma once
// Functions that compare binary features bit by bit: built twice on x86-64,
// once with the processor's own bit count and once without, the loader
// picking the one the machine runs (without it a bit count takes a dozen
// instructions, and matching a frame's features spends most of its time
// there). Only with GCC: clang wants the attribute on every declaration.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__POPCNT__)
#define BOOKAR_BIT_COUNTING __attribute__((target_clones("popcnt", "default")))
#else
#define BOOKAR_BIT_COUNTING
#endif
