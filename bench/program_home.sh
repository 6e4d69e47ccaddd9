# Sourced by the benchmark scripts: make_home BUILD HOME RECORDS makes HOME a
# program folder as the build makes it (pictures, language, the simulated
# mouse's plug-in), with stores of RECORDS macros and guns and RECORDS / 10
# profiles (none: the program makes its first profile).
make_home() {
    local build=$1 home=$2 records=$3
    mkdir -p "$home/Data"
    for entry in res Language logo.png Torvane.so; do
        ln -s "$build/home/$entry" "$home/$entry"
    done
    cp "$build/home/Data.ini" "$home/Data.ini"
    cp "$build/home/Data/Default.pbin" "$home/Data/Default.pbin"
    if ((records > 0)); then
        "$build/bench/store_bench" --stores-only "$home" "$records"
    fi
}
