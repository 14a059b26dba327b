/*
 * Holds the installed map-view host in one process-wide atomic pointer, read and replaced without
 * a lock.
 */
#include "mapview/map_view_host.h"

#include <atomic>

namespace vantorel {

namespace {
std::atomic<MapViewHost*> g_host{nullptr};
}

MapViewHost* CurrentMapView() { return g_host.load(); }
void SetMapViewHost(MapViewHost* host) { g_host.store(host); }

}  // namespace vantorel
