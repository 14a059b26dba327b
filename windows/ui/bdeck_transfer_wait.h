#pragma once
// Transfers of the automatic update cycle: each runs on a worker thread while the
// user-interface thread keeps handling events in a local loop, so the program never freezes
// for a whole transfer. The cycle keeps its menus disabled meanwhile; its Stop and the
// closing of its window cancel the transfer through CancelWaitingTransfers.
#include "windows/bdeck_routines.h"

namespace vantorel {

// Runs `work` on a worker and returns once it has ended (the worker is always joined).
// When the local loop is ended from outside (the program quits) the transfer is cancelled
// first. User-interface thread only.
void RunTransferWaiting(const TransferWork& work);

// Sets the cancel flag of every transfer RunTransferWaiting is waiting for; each ends
// within a second. Returns how many there were.
int CancelWaitingTransfers();
// Whether RunTransferWaiting is waiting for a transfer now.
bool TransferWaiting();

// The b-deck window's automatic mode for Globals().auto_update_slot with waiting transfers:
// RunBdeckAutomaticSlot(sources, RunTransferWaiting).
AutoSlotOutcome RunBdeckAutomaticSlotWaiting(const AutoBdeckSources& sources);

}  // namespace vantorel
