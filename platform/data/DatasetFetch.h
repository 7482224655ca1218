#pragma once

#include <QtCore/QByteArray>

#include <vector>

class Connection;
class Dataset;

// How many threads a fetch of many datasets uses here: one where the engine is built
// without locking of its own, else the processors available, at most four.
int FetchThreadCount();

// Fetches the rows of closed datasets of the connection's file (Dataset::fetchRows),
// the biggest tables first: on this thread through the connection's own handle and on
// threads - 1 more, each through a reading handle of its own opened with the key. A
// thread whose handle does not open leaves its share to the others. Nothing else may
// touch the datasets meanwhile; none is finished open. A failure on any thread is
// thrown here once every thread has stopped, every dataset then closed and empty.
void FetchDatasets(Connection& connection, const QByteArray& key,
                   const std::vector<Dataset*>& datasets, int threads);
