#pragma once
// A PostgreSQL server of the test's own: a fresh cluster (initdb's, copied)
// in a temporary folder, listening on a socket in that folder only, stopped with
// the object (and killed with the test process, should that die first). The
// programs are Debian's, the newest under /usr/lib/postgresql, else those on
// PATH. Run as root, the server runs as the postgres user: it refuses root.
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace bookar::test_support {

class PostgresServer {
public:
    // `flushing`: commits wait for the disk, as on a real server; tests do
    // without, as the server's own crash safety is not what they are about.
    explicit PostgresServer(bool flushing = false) : programs_(findPrograms()), flushing_(flushing) {
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (!user) throw std::runtime_error("running as root, but there is no postgres user to run the server");
            user_ = {user->pw_uid, user->pw_gid};
        }
        std::filesystem::create_directory(socketFolder());
        if (user_) {
            // Whatever the umask made of the temporary folder, the server's user must pass through it.
            std::filesystem::permissions(folder_.path, std::filesystem::perms::owner_all |
                                                           std::filesystem::perms::group_exec |
                                                           std::filesystem::perms::others_exec);
            if (chown(socketFolder().c_str(), user_->uid, user_->gid) != 0)
                throw std::runtime_error("cannot give the server's folder to the postgres user");
        }
        copyCluster(clusterTemplate(), dataFolder());
        start();
    }
    ~PostgresServer() { stop(); }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Serving once it returns.
    void start() {
        server_ = runAsServerUser("postgres", {"-D", dataFolder(), "-k", socketFolder(), "-p", port, "-c",
                                               "listen_addresses=", "-c", flushing_ ? "fsync=on" : "fsync=off"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (PQping(address("postgres").c_str()) != PQPING_OK) {
            int status = 0;
            if (waitpid(server_, &status, WNOHANG) == server_ || std::chrono::steady_clock::now() > deadline) {
                stop();
                throw std::runtime_error("the PostgreSQL server did not start:\n" + folder_.read("server.log"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // An immediate shutdown, as in a crash: the connections open to it are
    // cut and nothing more is written (the next start recovers).
    void stop() {
        if (server_ <= 0) return;
        kill(server_, SIGQUIT);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }

    // The collector's address of a database on it.
    std::string address(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + socketFolder() + "&port=" + port + "&user=postgres";
    }
    // A new, empty database; its name.
    std::string createDatabase() {
        const std::string name = "collector_" + std::to_string(++databases_);
        run("postgres", "CREATE DATABASE " + name);
        return name;
    }
    // Runs a statement as the server's superuser; throws when it fails.
    void run(const std::string& database, const std::string& sql) const {
        std::unique_ptr<PGconn, void (*)(PGconn*)> connection(PQconnectdb(address(database).c_str()), PQfinish);
        std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(connection.get(), sql.c_str()), PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(sql + ": " + PQerrorMessage(connection.get()));
    }

private:
    static constexpr const char* port = "5432";  // names the socket only

    struct User {
        uid_t uid;
        gid_t gid;
    };

    static std::filesystem::path findPrograms() {
        std::vector<std::filesystem::path> found;
        std::error_code ignored;
        auto version = [](const std::filesystem::path& bin) { return std::atoi(bin.parent_path().filename().c_str()); };
        for (const auto& folder : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored))
            if (std::filesystem::exists(folder.path() / "bin" / "initdb")) found.push_back(folder.path() / "bin");
        std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) { return version(a) < version(b); });
        if (!found.empty()) return found.back();
        for (std::string_view path = getenv("PATH") ? getenv("PATH") : ""; !path.empty();) {
            const size_t colon = std::min(path.find(':'), path.size());
            const std::filesystem::path folder(path.substr(0, colon));
            if (std::filesystem::exists(folder / "initdb") && std::filesystem::exists(folder / "postgres")) return folder;
            path.remove_prefix(std::min(colon + 1, path.size()));
        }
        throw std::runtime_error("no PostgreSQL server programs (initdb, postgres): install Debian's postgresql");
    }

    // initdb takes most of a second: one cluster, made once per machine,
    // user and server version (and never changed), is copied for each server.
    std::filesystem::path clusterTemplate() const {
        const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                           ("bookar-postgres-" + programs_.parent_path().filename().string() + "-" +
                                            std::to_string(geteuid()));
        if (std::filesystem::exists(made / "PG_VERSION")) return made;
        // Made aside and renamed, so a cluster found complete is complete.
        const std::filesystem::path making = made.string() + "." + std::to_string(getpid());
        const pid_t initdb = runAsServerUser("initdb", {"-D", making.string(), "-U", "postgres", "-A", "trust",
                                                        "-E", "UTF8", "--locale=C.UTF-8", "--no-sync"});
        if (!exitedCleanly(initdb)) throw std::runtime_error("initdb failed:\n" + folder_.read("server.log"));
        std::error_code taken;  // another test's was there first: as good
        std::filesystem::rename(making, made, taken);
        if (taken) std::filesystem::remove_all(making, taken);
        return made;
    }

    void copyCluster(const std::filesystem::path& from, const std::filesystem::path& to) const {
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
        std::filesystem::permissions(to, std::filesystem::perms::owner_all);
        if (!user_) return;
        bool given = lchown(to.c_str(), user_->uid, user_->gid) == 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(to))
            given = given && lchown(entry.path().c_str(), user_->uid, user_->gid) == 0;
        if (!given) throw std::runtime_error("cannot give the server's files to the postgres user");
    }

    std::string socketFolder() const { return (folder_.path / "server").string(); }
    std::string dataFolder() const { return socketFolder() + "/data"; }

    static bool exitedCleanly(pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Starts a server program as the user the server runs as, its output
    // appended to server.log; it dies with this process.
    pid_t runAsServerUser(const std::string& program, std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), (programs_ / program).string());
        std::vector<char*> argv;
        for (std::string& word : arguments) argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::string log = (folder_.path / "server.log").string();
        const pid_t parent = getpid();
        const pid_t child = fork();
        if (child < 0) throw std::runtime_error("cannot start " + program);
        if (child == 0) {
            // Only calls safe between fork and exec.
            const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (output < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0) _exit(127);
            if (user_ && (setgroups(0, nullptr) != 0 || setgid(user_->gid) != 0 || setuid(user_->uid) != 0)) _exit(127);
            // Set after the change of user, which clears it.
            prctl(PR_SET_PDEATHSIG, SIGQUIT);
            if (getppid() != parent) _exit(127);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }

    TempFolder folder_;
    std::filesystem::path programs_;
    bool flushing_;
    std::optional<User> user_;
    pid_t server_ = -1;
    int databases_ = 0;
};

// One server for all the tests of a process, started when first asked for.
inline PostgresServer& sharedPostgres() {
    static PostgresServer server;
    return server;
}

}  // namespace bookar::test_support
