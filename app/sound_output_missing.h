#pragma once

#include "app/prompts.h"

// What the user is told when a preview has nothing to play it on.
inline Prompts::Message soundOutputMissing()
{
    return {QStringLiteral("Нет устройства вывода звука"), QStringLiteral("Ошибка"),
            Prompts::Icon::Warning};
}
