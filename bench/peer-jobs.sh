# The peers' jobs, shared by bench/peers.sh and bench/exfat.sh: the running number, the
# find-and-replace (each applied to the base only, as Quorvane does) and a camera's change of
# case, as Perl rename expressions and as one Python loop that takes the job's name.
perl_prefix='$::n++; my $e = /(\.[^.]*)\z/ ? $1 : ""; $_ = "trip$::n$e"'
perl_replace='my $e = s/(\.[^.]*)\z// ? $1 : ""; s/_/-/g; $_ .= $e'
perl_case='s/^IMG/img/'

# job_of JOB: sets `args` (the driver's) and `perl_expr` (Perl rename's) for prefix or replace.
job_of() {
    if [ "$1" = prefix ]; then
        args="prefix trip"
        perl_expr=$perl_prefix
    else
        args="replace _ -"
        perl_expr=$perl_replace
    fi
}
python_loop='
import os, sys
job, folder = sys.argv[1], sys.argv[2]
os.chdir(folder)
for number, name in enumerate(os.listdir("."), 1):
    base, dot, extension = name.rpartition(".")
    if not dot:
        base, extension = name, ""
    else:
        extension = "." + extension
    if job == "prefix":
        new = "trip%d%s" % (number, extension)
    elif job == "replace":
        new = base.replace("_", "-") + extension
    else:
        new = base.replace("IMG", "img") + extension
    os.rename(name, new)
'
