#!/bin/sh
# A survey of the MPC's whole orbit catalogue on a Slurm cluster: a job array of SHARDS
# tasks (survey-array.sh), each surveying one shard of MPCORB.DAT.gz, and a merge job that
# starts when every task has ended well; prints the two job ids.
#
#   sh submit-survey.sh          (from the directory that holds MPCORB.DAT.gz)
#
# MPCORB.DAT.gz is the user's own download, from the Minor Planet Center's page
# https://minorplanetcenter.net/iau/MPCORB.html (about 1.4 million bodies; credit the MPC).
# The catalogue is survey.csv, byte for byte what one tandem-survey process writes.
set -eu

# ---- Sizing: set by the measured cost per body; the figures below are placeholders. ----
# The cost of a body is that of its candidates' solves (about 10 ms of processor time per
# unit of K2, docs/survey.md "Speed") and, by default, of its N-body check; measure it on a
# sample with the same SURVEY options (e.g. 1 000 bodies of the file,
# /usr/bin/time tandem-survey sample.csv $SURVEY --threads 1) and set:
#   a task's wall time ~ BODIES_COUNT / SHARDS * SECONDS_PER_BODY / CPUS_PER_TASK, with margin.
seconds_per_body=${SECONDS_PER_BODY:-MEASURE}  # processor seconds per body: the lead's figure
shards=${SHARDS:-64}                           # tasks of the array
cpus_per_task=${CPUS_PER_TASK:-4}              # processors per task
time_limit=${TIME_LIMIT:-24:00:00}             # wall time of one task
# ------------------------------------------------------------------------------------------

here=$(cd "$(dirname "$0")" && pwd)
survey=${TANDEM_SURVEY:-tandem-survey}
bodies=${BODIES:-MPCORB.DAT.gz}
sbatch=${SBATCH:-sbatch}
[ -f "$bodies" ] || {
  echo "submit-survey.sh: no $bodies here: download it from https://minorplanetcenter.net/iau/MPCORB.html" >&2
  exit 2
}
echo "sizing: $shards tasks of $cpus_per_task processors, $time_limit each" \
  "(cost per body: $seconds_per_body s)"
mkdir -p parts
export BODIES="$bodies"
array=$("$sbatch" --parsable --array=1-"$shards" --cpus-per-task="$cpus_per_task" \
  --time="$time_limit" "$here/survey-array.sh")
merge=$("$sbatch" --parsable --dependency=afterok:"$array" --job-name=tandem-survey-merge \
  --output=parts/merge-%j.out --wrap "'$survey' merge parts/part-*.csv --output survey.csv")
echo "array $array, merge $merge"
