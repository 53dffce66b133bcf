// The dashboard page: asks /api/totals for each section with the chosen
// filters and draws its chart and table. Texts from the store go into the
// page as text only, never as markup.
"use strict";

const metrics = {
  openings: { label: "openings", value: (row) => row.openings },
  seconds: { label: "viewing time (minutes)", value: (row) => Math.round(row.seconds / 6) / 10 },
  shares: { label: "shares", value: (row) => row.shares },
  requests: { label: "uploads", value: (row) => row.requests },
};
const headings = { page: "page", country: "country", day: "day", week: "week from" };
const noCountry = "(no country found)";

const form = document.getElementById("filters");
const status = document.getElementById("status");
const sections = Array.from(document.querySelectorAll("section[data-by]"));
const charts = new Map();

// The filters as API parameters; an empty country is its own choice.
function filterParameters() {
  const parameters = new URLSearchParams();
  const page = form.elements.page.value;
  if (page) parameters.set("page", page);
  const country = form.elements.country.selectedOptions[0];
  if (country && country.dataset.empty) parameters.set("country", "");
  else if (country && country.value) parameters.set("country", country.value);
  for (const day of ["from", "to"]) if (form.elements[day].value) parameters.set(day, form.elements[day].value);
  return parameters;
}

function totalsAddress(by, parameters, format) {
  const query = new URLSearchParams(parameters);
  query.set("by", by);
  if (format) query.set("format", format);
  return "/api/totals?" + query.toString();
}

async function fetchRows(by, parameters) {
  const answer = await fetch(totalsAddress(by, parameters), { credentials: "same-origin" });
  if (answer.status === 401) {
    location.reload();  // signed out: the page answers with the sign-in form
    throw new Error("signed out");
  }
  if (!answer.ok) throw new Error(await answer.text());
  return (await answer.json()).rows;
}

function keyText(by, key) {
  return by === "country" && key === "" ? noCountry : key;
}

function duration(seconds) {
  const hours = Math.floor(seconds / 3600), minutes = Math.floor(seconds / 60) % 60, rest = seconds % 60;
  return hours + ":" + String(minutes).padStart(2, "0") + ":" + String(rest).padStart(2, "0");
}

function cells(tag, texts) {
  const row = document.createElement("tr");
  for (const text of texts) {
    const cell = document.createElement(tag);
    cell.textContent = text;
    row.append(cell);
  }
  return row;
}

function fillTable(table, by, rows) {
  table.tHead.replaceChildren(cells("th", [headings[by], "uploads", "openings", "viewing time", "shares"]));
  table.tBodies[0].replaceChildren(
    ...rows.map((row) => cells("td", [keyText(by, row.key), row.requests, row.openings, duration(row.seconds), row.shares])));
  const sum = (field) => rows.reduce((total, row) => total + row[field], 0);
  const foot = table.tFoot || table.createTFoot();
  foot.replaceChildren(cells("td", ["total", sum("requests"), sum("openings"), duration(sum("seconds")), sum("shares")]));
}

// Marks a canvas once the library has drawn it, for whoever checks the page.
const drawnMark = {
  id: "drawnMark",
  afterRender(chart) {
    chart.canvas.dataset.drawn = String(chart.data.labels.length);
  },
};

function drawChart(section, by, rows) {
  const metric = metrics[form.elements.metric.value];
  const labels = rows.map((row) => keyText(by, row.key));
  const values = rows.map(metric.value);
  const overTime = by === "day" || by === "week";
  let chart = charts.get(section);
  if (!chart || chart.config.type !== (overTime ? "line" : "bar")) {
    if (chart) chart.destroy();
    chart = new Chart(section.querySelector("canvas"), {
      type: overTime ? "line" : "bar",
      data: { labels: [], datasets: [{ label: "", data: [], backgroundColor: "#3b6fb6", borderColor: "#3b6fb6" }] },
      options: {
        animation: false,
        maintainAspectRatio: false,
        scales: { y: { beginAtZero: true } },
        plugins: { legend: { display: false } },
      },
      plugins: [drawnMark],
    });
    charts.set(section, chart);
  }
  chart.data.labels = labels;
  chart.data.datasets[0].label = metric.label;
  chart.data.datasets[0].data = values;
  chart.options.scales.y.title = { display: true, text: metric.label };
  chart.update();
}

async function showSection(section, parameters) {
  const by = section.dataset.by;
  const rows = await fetchRows(by, parameters);
  drawChart(section, by, rows);
  fillTable(section.querySelector("table"), by, rows);
  section.querySelector("a.csv").href = totalsAddress(by, parameters, "csv");
}

async function refresh() {
  status.textContent = "";
  const parameters = filterParameters();
  try {
    await Promise.all(sections.map((section) => showSection(section, parameters)));
    document.body.dataset.loaded = "true";
  } catch (error) {
    status.textContent = "The totals could not be loaded: " + error.message;
  }
}

// The choices of the page and country filters: every one stored.
async function fillChoices() {
  const all = new URLSearchParams();
  const [pages, countries] = await Promise.all([fetchRows("page", all), fetchRows("country", all)]);
  for (const row of pages) form.elements.page.append(new Option(row.key, row.key));
  for (const row of countries) {
    const option = new Option(keyText("country", row.key), row.key);
    if (row.key === "") option.dataset.empty = "true";
    form.elements.country.append(option);
  }
}

// The filters the address names (/?page=Earth&country=&from=2026-12-01), so
// that a view can be bookmarked; `country=` with nothing is the requests
// without a country.
function takeAddressFilters() {
  const given = new URLSearchParams(location.search);
  if (given.has("page")) form.elements.page.value = given.get("page");
  if (given.has("country")) {
    const wanted = given.get("country");
    for (const option of form.elements.country.options)
      if (option.value === wanted && (wanted !== "" || option.dataset.empty)) option.selected = true;
  }
  for (const day of ["from", "to"]) if (given.has(day)) form.elements[day].value = given.get(day);
}

form.addEventListener("submit", (event) => {
  event.preventDefault();
  history.replaceState(null, "", "?" + filterParameters().toString());
  refresh();
});
form.addEventListener("reset", () => {
  history.replaceState(null, "", location.pathname);
  setTimeout(refresh);  // once the form has cleared its fields
});
form.elements.metric.addEventListener("change", refresh);
document.querySelector("#over-time select[name=period]").addEventListener("change", (event) => {
  document.getElementById("over-time").dataset.by = event.target.value;
  refresh();
});

fillChoices()
  .then(takeAddressFilters)
  .catch((error) => { status.textContent = "The filters could not be loaded: " + error.message; })
  .then(refresh);
