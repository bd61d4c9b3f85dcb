// What the log's text files hold of the traffic: the files of a folder in the order of their
// names, each line's stamp ("[date time +gap] " at the line's start) left out, so that what is
// left can be compared with the bytes the device sent.
#pragma once

#include <QByteArray>
#include <QString>

namespace bench {

// Empty, with Ok false, when a line does not start with a stamp.
QByteArray UnstampedLogText(const QString& Folder, int& Files, bool& Ok);

}  // namespace bench
