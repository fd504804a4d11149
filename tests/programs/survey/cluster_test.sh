#!/usr/bin/env bash
# The Slurm survey of examples/cluster without a cluster: the scripts parse (sh -n); the
# submission, with sbatch replaced by a stand-in that records its arguments, sizes the
# array as told and makes the merge wait for it; two array tasks run here on a gzip excerpt
# of the Hildas (the MPC's elements for B. Ryden's book, CC BY 4.0) and their merge is the
# catalogue of one process. sbatch --test-only checks the task script where a Slurm
# controller answers; elsewhere that step is skipped.
# Usage: cluster_test.sh TANDEM_SURVEY SOURCE_DIR SCRATCH_DIR
set -u
survey=$(readlink -f "$1") source=$(readlink -f "$2") scratch=$3
here=$source/examples/cluster
source "$source/tests/tools/checks.sh"

rm -rf "$scratch" && mkdir -p "$scratch" && cd "$scratch" || exit 1
for script in survey-array.sh submit-survey.sh; do
  check "$script parses" sh -n "$here/$script"
done

# sbatch's stand-in: its arguments, one line per call, and a job id.
cat >sbatch-stub <<'STUB'
#!/bin/sh
echo "$*" >>sbatch-calls
echo $((1000 + $(wc -l <sbatch-calls)))
STUB
chmod +x sbatch-stub
check "refused without the catalogue" \
  sh -c "SBATCH=./sbatch-stub sh '$here/submit-survey.sh' 2>/dev/null; [ \$? -eq 2 ]"
: >MPCORB.DAT.gz
SBATCH=./sbatch-stub SHARDS=8 CPUS_PER_TASK=2 TIME_LIMIT=1:00:00 sh "$here/submit-survey.sh" >submitted
check "the array sized as told" grep -q -- "--array=1-8 --cpus-per-task=2 --time=1:00:00 .*survey-array.sh" sbatch-calls
check "the merge waits for the array" grep -q -- "--dependency=afterok:1001 .*merge parts/part-\*.csv" sbatch-calls
check "both ids printed" grep -q "array 1001, merge 1002" submitted

cat >excerpt.csv <<'ROWS'
Name,H,a,e,i,Omega,peri,M,n,Epoch
(153) Hilda,7.75,3.9706578,0.1387268,7.82939,228.08798,39.32435,63.64996,0.12456912,2024.792349726776
(190) Ismene,7.91,3.994557,0.1683165,6.17472,175.42328,271.30376,146.33147,0.12345285,2024.792349726776
(334) Chicago,7.74,3.9201763,0.0249963,4.64551,130.23812,144.29566,333.87604,0.12768986,2024.792349726776
ROWS
gzip -c excerpt.csv >excerpt.csv.gz
export TANDEM_SURVEY=$survey BODIES=excerpt.csv.gz SURVEY="--no-nbody --order 1 --max-k2 3 --threads 1"
for task in 1 2; do
  SLURM_ARRAY_TASK_ID=$task SLURM_ARRAY_TASK_COUNT=2 sh "$here/survey-array.sh" 2>/dev/null
done
"$survey" merge parts/part-*.csv --output merged.csv 2>/dev/null
"$survey" excerpt.csv.gz $SURVEY --output single.csv 2>/dev/null
check "two tasks merged are one process's catalogue" cmp -s merged.csv single.csv
check "a row for each Hilda" test "$(wc -l <single.csv)" -eq 4

if timeout 5 sinfo -h >/dev/null 2>&1; then
  check "sbatch --test-only accepts the task script" \
    sbatch --test-only --array=1-2 "$here/survey-array.sh"
else
  echo "skip: sbatch --test-only (no Slurm controller answers)"
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
