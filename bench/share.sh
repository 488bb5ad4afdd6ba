#!/usr/bin/env bash
# A share with latency on this machine alone: sshd on 127.0.0.1 (a free port, a throwaway host key
# and user key under WORK, its own configuration), reached through bench/delay-relay.py as ssh's
# ProxyCommand, which delays each direction by DELAY-MS, and mounted with sshfs. Runs COMMAND with
# the share mounted, then unmounts it and stops sshd, however COMMAND ends. Touches no ssh
# configuration of the machine's or the user's.
# Usage: bench/share.sh WORK DELAY-MS COMMAND [ARG...]
# COMMAND finds the mount in QUORVANE_BENCH_SHARE and the folder behind it in
# QUORVANE_BENCH_SHARE_SOURCE.
set -euo pipefail

work=$(realpath -m "$1")
delay=$2
shift 2
here=$(dirname "$(realpath "$0")")
user=$(id -un)

rm -rf "$work"
mkdir -p "$work/source" "$work/mount"
ssh-keygen -q -t ed25519 -N "" -C quorvane-bench -f "$work/host_key"
ssh-keygen -q -t ed25519 -N "" -C quorvane-bench -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
echo "quorvane-share $(cut -d' ' -f1,2 "$work/host_key.pub")" >"$work/known_hosts"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

cat >"$work/sshd_config" <<CONFIG
ListenAddress 127.0.0.1:$port
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
AllowUsers $user
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
StrictModes no
UsePAM no
X11Forwarding no
AllowTcpForwarding no
LogLevel ERROR
Subsystem sftp internal-sftp
CONFIG

cat >"$work/ssh_config" <<CONFIG
Host quorvane-share
    HostName 127.0.0.1
    Port $port
    User $user
    HostKeyAlias quorvane-share
    IdentityFile $work/user_key
    IdentitiesOnly yes
    UserKnownHostsFile $work/known_hosts
    GlobalKnownHostsFile /dev/null
    StrictHostKeyChecking yes
    BatchMode yes
    ProxyCommand python3 $here/delay-relay.py $delay %h %p
CONFIG

sshd_pid=""
unmount() {
    if mountpoint -q "$work/mount"; then
        fusermount3 -u "$work/mount" 2>/dev/null || fusermount -u "$work/mount" 2>/dev/null ||
            umount -l "$work/mount"
    fi
    [ -z "$sshd_pid" ] || kill "$sshd_pid" 2>/dev/null || true
    [ -z "$sshd_pid" ] || wait "$sshd_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap unmount EXIT

# sshd wants its privilege separation folder, which a machine without a running sshd may lack.
[ -d /run/sshd ] || { [ "$(id -u)" -eq 0 ] && mkdir -m 0755 /run/sshd; } ||
    sudo mkdir -m 0755 /run/sshd
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
sshd_pid=$!
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.05
done

sshfs -F "$work/ssh_config" "quorvane-share:$work/source" "$work/mount"
echo "share: $work/mount, sshfs over 127.0.0.1:$port, $delay ms each way" \
    "($(stat -f -c %T "$work/mount"))" >&2

QUORVANE_BENCH_SHARE=$work/mount QUORVANE_BENCH_SHARE_SOURCE=$work/source "$@"
