// A copy of the program in the sealing tests, in a process of its own:
//
//   sigileaza_registru REGISTRU SAMINTA [PAS]     seals the register with the test key of SAMINTA;
//                                                 with PAS (a SigilareRegistru::Pas number) it kills
//                                                 itself (SIGKILL) the first time the migration gets there
//   sigileaza_registru REGISTRU SAMINTA limita N  seals it with the files it writes bounded to N bytes
//   sigileaza_registru REGISTRU tine              opens the register and holds it until its input closes
//
// It prints the migration's message and ends with 0 when the register was sealed, 1 when not.
#include <QCoreApplication>

#include <csignal>
#include <iostream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "ConexiuneCifrata.h"
#include "registru/local/Registru.h"
#include "registru/local/SigilareRegistru.h"

namespace {

int Tine(const std::string& cale) {
    auto d = Registru::Deschide(cale);
    if (!d.Registrul) {
        std::cerr << d.Mesaj << '\n';
        return 1;
    }
    std::cout << "deschis" << std::endl;
    std::string linie;
    while (std::getline(std::cin, linie)) {}
    return 0;
}

void LimiteazaFisierele(long long octeti) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limita{static_cast<rlim_t>(octeti), static_cast<rlim_t>(octeti)};
    setrlimit(RLIMIT_FSIZE, &limita);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicatie(argc, argv);
    if (argc < 3) {
        std::cerr << "sigileaza_registru REGISTRU SAMINTA [PAS | limita N] | REGISTRU tine\n";
        return 2;
    }
    const std::string cale = argv[1];
    if (std::string(argv[2]) == "tine") return Tine(cale);
    int oprire = -1;
    if (argc == 5 && std::string(argv[3]) == "limita")
        LimiteazaFisierele(std::stoll(argv[4]));
    else if (argc == 4)
        oprire = std::stoi(argv[3]);
    const auto rezultat = SigilareRegistru::Sigileaza(cale, ConexiuneCifrata::Cheie(std::stoi(argv[2])),
                                                      [oprire](SigilareRegistru::Pas pas) {
                                                          if (static_cast<int>(pas) == oprire)
                                                              ::kill(::getpid(), SIGKILL);
                                                      });
    std::cout << rezultat.Mesaj() << std::endl;
    return rezultat ? 0 : 1;
}
