#include "app/client.h"

#include "platform/endpoints.h"

Client::Client(const platform::Endpoints &endpoints) : ana(endpoints), ayar(endpoints, ana.path), hakk(endpoints, ayar)
{
    ana.attach(ayar, hakk);
}
