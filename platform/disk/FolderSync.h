#pragma once

// How the names in a folder (a new file's, a rename's, a removal's) reach the disk, for
// every part of the program that writes files: the database's commits, every saved file
// and the backup's steps all ask here, so that a disk is trusted by one rule.
//
// The folder is opened and synced. A file system that takes no sync of a folder (EINVAL)
// keeps its names by rules of its own: the whole disk is synced instead, so that what is
// told done is there after a power cut all the same. A folder that may be written but not
// read (a drop folder) opens for no sync: with `fileOnItsDisk`, an open file on the same
// disk, the whole disk is synced through that file. Returns 0, or the errno that stopped it.
int SyncFolder(const char* folder, int fileOnItsDisk = -1);
