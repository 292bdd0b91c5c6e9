/*
 * Keeps one process-wide handler, created on first use, which each CBusyCursor calls with true
 * when constructed and false when destroyed.
 */
#include "BusyCursor.h"

#include <utility>

namespace {
BusyCursorHandler& Handler() {
    static BusyCursorHandler handler;
    return handler;
}
}  // namespace

BusyCursorHandler SetBusyCursorHandler(BusyCursorHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

CBusyCursor::CBusyCursor() {
    if (Handler()) Handler()(true);
}

CBusyCursor::~CBusyCursor() {
    if (Handler()) Handler()(false);
}
