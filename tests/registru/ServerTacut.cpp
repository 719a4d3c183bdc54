/*
 * Listens on a loopback port the kernel picks, taking connections into its backlog but never
 * reading or answering them; the destructor closes the socket.
 */
#include "ServerTacut.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace AjutorRegistru {

ServerTacut::ServerTacut() {
    ascultare_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (ascultare_ < 0) return;
    sockaddr_in adresa{};
    adresa.sin_family = AF_INET;
    adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port zero in adresa lets bind choose a free port, and getsockname writes the chosen one back
    // into adresa.
    socklen_t lungime = sizeof adresa;
    if (::bind(ascultare_, reinterpret_cast<sockaddr*>(&adresa), lungime) != 0 || ::listen(ascultare_, 8) != 0 ||
        ::getsockname(ascultare_, reinterpret_cast<sockaddr*>(&adresa), &lungime) != 0) {
        ::close(ascultare_);
        // On any failure ascultare_ is -1, so Asculta() is false and port_ stays 0.
        ascultare_ = -1;
        return;
    }
    port_ = ntohs(adresa.sin_port);
}

ServerTacut::~ServerTacut() {
    if (ascultare_ >= 0) ::close(ascultare_);
}

std::string ServerTacut::Conexiune(int timeoutSecunde) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) +
           " dbname=registru connect_timeout=" + std::to_string(timeoutSecunde);
}

}  // namespace AjutorRegistru
