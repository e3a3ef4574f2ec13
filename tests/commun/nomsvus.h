#pragma once
// The names made in a folder or moved in or out of it, as inotify tells
// them, from the object's making on: what a step did to a folder, even a
// name that was there only for a moment.
#include <QString>
#include <QStringList>

namespace qvtest {

class NomsVus
{
public:
    explicit NomsVus(const QString& Dossier);
    ~NomsVus();
    NomsVus(const NomsVus&) = delete;
    NomsVus& operator=(const NomsVus&) = delete;

    bool Pret() const { return fd_ >= 0; }
    // What happened since the last call: "+nom" made, "<nom" moved away,
    // ">nom" moved in.
    QStringList Lire();

private:
    int fd_;
};

} // namespace qvtest
