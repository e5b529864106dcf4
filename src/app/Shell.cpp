#include "Shell.h"

#include "Avvio.h"

Shell::Shell(const QDir& programFolder)
    : programFolder_(programFolder)
    , avvio_(std::make_unique<Avvio>())
{
}

Shell::~Shell() = default;

void Shell::Start()
{
    avvio_->showMaximized();
}
