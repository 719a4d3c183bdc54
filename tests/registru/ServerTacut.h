// A "server" that takes connections on 127.0.0.1 and never answers (a socket the test holds
// open, never read): what a team server looks like after the network went away.
#pragma once

#include <string>

namespace AjutorRegistru {

class ServerTacut {
public:
    ServerTacut();
    ~ServerTacut();
    ServerTacut(const ServerTacut&) = delete;
    ServerTacut& operator=(const ServerTacut&) = delete;

    bool Asculta() const { return ascultare_ >= 0; }
    // A libpq connection string to it, with the connection's timeout in seconds.
    std::string Conexiune(int timeoutSecunde) const;

private:
    int ascultare_ = -1;
    int port_ = 0;
};

}  // namespace AjutorRegistru
